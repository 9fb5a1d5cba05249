/*
 * Computes a mesh's deformed positions, normals and tangents into buffers the caller passes in.
 * Deform copies the rest pose, adds each weighted blend shape, then applies the bones, in that
 * order because the shape offsets are in the mesh's own space. Counts are checked again here,
 * since a mesh's vertices can be replaced after its other lists were set. An exception can leave
 * the output partly deformed, so it is usable only after a normal return.
 */
#include "rendering/mesh_deformer.h"

#include <array>
#include <string>

#include "engine/exceptions.h"

namespace Engine::Rendering {

namespace {
// Copies the source when it has one entry per vertex and otherwise writes the same default for
// every vertex, so the later steps can index the output without checking. Assigning into the
// existing vector lets its memory be reused from call to call.
template <class T>
void Fill(std::vector<T>& out, const std::vector<T>& source, std::size_t count, T absent) {
    if (source.size() == count)
        out.assign(source.begin(), source.end());
    else
        out.assign(count, absent);
}

// Vertex offsets must match the count exactly, while normal and tangent offsets may also be empty.
// AddFrame indexes without checks and relies on this having run.
void CheckFrame(const Mesh& mesh, int shape, const BlendShapeFrame& frame, std::size_t count) {
    const auto wrong = [&](std::size_t size) { return size != 0 && size != count; };
    if (frame.deltaVertices.size() != count || wrong(frame.deltaNormals.size()) ||
        wrong(frame.deltaTangents.size()))
        throw System::ArgumentException(
            "Blend shape '" + mesh.GetBlendShapeName(shape) + "' does not have one offset per vertex (" +
            std::to_string(frame.deltaVertices.size()) + " for " + std::to_string(count) + ").");
}

// Adds `frame` scaled by `share`.
void AddFrame(const BlendShapeFrame& frame, float share, SkinnedVertices& out) {
    for (std::size_t i = 0; i < out.positions.size(); ++i) out.positions[i] += frame.deltaVertices[i] * share;
    // Runs over the offsets and not the vertices, so a frame without normal offsets leaves the
    // normals alone.
    for (std::size_t i = 0; i < frame.deltaNormals.size(); ++i)
        out.normals[i] += frame.deltaNormals[i] * share;
    for (std::size_t i = 0; i < frame.deltaTangents.size(); ++i) {
        // Only x, y and z take an offset; w holds the sign of the bitangent and has to stay 1 or
        // -1.
        const Vector3 d = frame.deltaTangents[i] * share;
        out.tangents[i].x += d.x;
        out.tangents[i].y += d.y;
        out.tangents[i].z += d.z;
    }
}

// Blends the two frames around the weight. With frames at 50 and 100, a weight of 75 gives half of
// each, 25 gives half of the first, and 150 gives -1 times the first plus 2 times the second. All
// frames are checked before the first offset is added.
void ApplyShape(const Mesh& mesh, int shape, float weight, SkinnedVertices& out) {
    const int frames = mesh.GetBlendShapeFrameCount(shape);
    for (int f = 0; f < frames; ++f)
        CheckFrame(mesh, shape, mesh.GetBlendShapeFrame(shape, f), out.positions.size());
    // The segment the weight falls on: up to the first frame from no offset, past the last along
    // the last segment.
    int upper = 0;
    while (upper < frames - 1 && weight > mesh.GetBlendShapeFrameWeight(shape, upper)) ++upper;
    const BlendShapeFrame& high = mesh.GetBlendShapeFrame(shape, upper);
    // Below the first frame the blend runs from no offset, so a single share is enough. A negative
    // weight lands here too and pushes the vertices the opposite way.
    if (upper == 0) {
        AddFrame(high, weight / high.weight, out);
        return;
    }
    const BlendShapeFrame& low = mesh.GetBlendShapeFrame(shape, upper - 1);
    // The divisor is above 0 because frames are stored in strictly rising weight.
    const float t = (weight - low.weight) / (high.weight - low.weight);
    AddFrame(low, 1 - t, out);
    AddFrame(high, t, out);
}

// The top three rows of an affine matrix, row by row.
using Affine = std::array<float, 12>;

// Leaves out the bottom row, which is 0 0 0 1 for an affine matrix, so that blending handles 12
// numbers per bone instead of 16.
Affine AffineOf(const Matrix4x4& m) {
    Affine a;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            a[static_cast<std::size_t>(row * 4 + column)] = m(row, column);
    return a;
}

Vector3 Point(const Affine& m, Vector3 p) {
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

// Leaves out the translation in elements 3, 7 and 11, as moving an object must not change its
// directions.
Vector3 Direction(const Affine& m, Vector3 d) {
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[4] * d.x + m[5] * d.y + m[6] * d.z,
            m[8] * d.x + m[9] * d.y + m[10] * d.z};
}

// Linear blend skinning: the matrices of up to four bones are averaged by weight for each vertex,
// and the result is applied once to position, normal and tangent.
void Skin(const Mesh& mesh, std::span<const Matrix4x4> skin, SkinnedVertices& out) {
    const auto& weights = mesh.BoneWeights();
    if (weights.size() != out.positions.size())
        throw System::ArgumentException("Mesh bone weights need one entry per vertex (" +
                                        std::to_string(weights.size()) + " for " +
                                        std::to_string(out.positions.size()) + ").");
    // Converted once per call, as many vertices share the same bone.
    std::vector<Affine> bones;
    bones.reserve(skin.size());
    for (const Matrix4x4& m : skin) bones.push_back(AffineOf(m));
    const int count = static_cast<int>(bones.size());
    for (std::size_t v = 0; v < weights.size(); ++v) {
        const BoneWeight& w = weights[v];
        const int index[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
        const float share[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
        float total = 0;
        Affine blended{};
        for (int k = 0; k < 4; ++k) {
            // A slot with no weight is skipped before its index is checked, so unused slots may
            // hold any bone index.
            if (share[k] == 0) continue;
            if (index[k] < 0 || index[k] >= count)
                throw System::ArgumentException("Vertex " + std::to_string(v) + " names bone " +
                                                std::to_string(index[k]) + " of " + std::to_string(count) +
                                                ".");
            const Affine& m = bones[static_cast<std::size_t>(index[k])];
            for (std::size_t e = 0; e < 12; ++e) blended[e] += m[e] * share[k];
            total += share[k];
        }
        // A vertex no bone holds stays where the mesh has it.
        if (total <= 0) continue;
        // Makes the shares add up to 1. Weights of 0.5 and 0.25 total 0.75, so the bones count for
        // two thirds and one third; without this the vertex would be pulled towards the origin.
        for (float& e : blended) e /= total;
        out.positions[v] = Point(blended, out.positions[v]);
        // Scaling bones and averaged rotations change the length of a direction, hence the new
        // normalisation.
        out.normals[v] = Direction(blended, out.normals[v]).Normalized();
        const Vector3 tangent = Direction(blended, Vector3(out.tangents[v])).Normalized();
        out.tangents[v] = Vector4(tangent.x, tangent.y, tangent.z, out.tangents[v].w);
    }
}
}  // namespace

void Deform(const Mesh& mesh, std::span<const float> weights, std::span<const Matrix4x4> skin,
            SkinnedVertices& out) {
    const std::size_t count = mesh.Vertices().size();
    out.positions.assign(mesh.Vertices().begin(), mesh.Vertices().end());
    Fill(out.normals, mesh.Normals(), count, Vector3(0, 0, -1));
    Fill(out.tangents, mesh.Tangents(), count, Vector4(1, 0, 0, 1));
    // Weights beyond the last shape are ignored, and shapes beyond the last weight count as 0.
    const int shapes = std::min(mesh.BlendShapeCount(), static_cast<int>(weights.size()));
    for (int shape = 0; shape < shapes; ++shape)
        if (weights[static_cast<std::size_t>(shape)] != 0)
            ApplyShape(mesh, shape, weights[static_cast<std::size_t>(shape)], out);
    // With no bone matrices or no bone weights, the result stays in the mesh's own space.
    if (!skin.empty() && !mesh.BoneWeights().empty()) Skin(mesh, skin, out);
}

}  // namespace Engine::Rendering
