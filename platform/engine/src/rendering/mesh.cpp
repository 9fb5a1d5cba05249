/*
 * Holds a mesh's per-vertex lists, its sub-mesh triangles and its blend shapes, and checks data as
 * it comes in so that users of the mesh can index by vertex. Vertices go first, because the other
 * per-vertex setters, the triangle setters and the blend shape frames are checked against the
 * current vertex count. Triangles are kept per sub-mesh and also joined into one flat list that is
 * rebuilt after each change. Changes raise a shared version number, which the cached bounds
 * compare with to tell whether they are stale.
 */
#include "engine/rendering/mesh.h"

#include <cmath>
#include <memory>

#include "engine/exceptions.h"
#include "rendering/bounds_of.h"

namespace Engine {

namespace {
// An empty list passes, which lets a caller drop an optional list; otherwise the count must match
// exactly. With 4 vertices, 0 and 4 entries pass while 3 throws.
void CheckPerVertex(std::size_t count, std::size_t vertices, const std::string& what) {
    if (count != 0 && count != vertices)
        throw System::ArgumentException("Mesh " + what + " need one entry per vertex (" +
                                        std::to_string(count) + " for " + std::to_string(vertices) + ").");
}

// An empty list passes too. With 4 vertices the indices 0 to 3 are accepted, and a negative one is
// caught before the cast to an unsigned type.
void CheckTriangles(const std::vector<int>& triangles, std::size_t vertices) {
    if (triangles.size() % 3 != 0) throw System::ArgumentException("Mesh triangles need three indices each.");
    for (int index : triangles)
        if (index < 0 || static_cast<std::size_t>(index) >= vertices)
            throw System::ArgumentException("Mesh triangle index " + std::to_string(index) +
                                            " is outside the vertices.");
}

// Accepts 0 to count - 1, so with a count of 0 every index throws.
void CheckIndex(int index, int count, const char* what) {
    if (index < 0 || index >= count)
        throw System::ArgumentOutOfRangeException(std::string("Mesh ") + what + " " + std::to_string(index) +
                                                  " does not exist (" + std::to_string(count) + ").");
}
}  // namespace

// Leaves the other lists as they are and does not compare them with the new count, so a caller
// that changes the number of vertices has to set those lists again afterwards.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    ++_version;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    // The check comes before the move, so a rejected list leaves the mesh and its version
    // unchanged.
    CheckPerVertex(normals.size(), _vertices.size(), "normals");
    _normals = std::move(normals);
    ++_version;
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    CheckPerVertex(tangents.size(), _vertices.size(), "tangents");
    _tangents = std::move(tangents);
    ++_version;
}

void Mesh::SetUv(std::vector<Vector2> uv) {
    CheckPerVertex(uv.size(), _vertices.size(), "UVs");
    _uv = std::move(uv);
    ++_version;
}

void Mesh::SetColors(std::vector<Color> colors) {
    CheckPerVertex(colors.size(), _vertices.size(), "colours");
    _colors = std::move(colors);
    ++_version;
}

// Replaces all sub-meshes with a single one, whatever their number was before. JoinSubMeshes
// raises the version, so it is not raised here.
void Mesh::SetTriangles(std::vector<int> triangles) {
    CheckTriangles(triangles, _vertices.size());
    _subMeshes.assign(1, std::move(triangles));
    JoinSubMeshes();
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 1) throw System::ArgumentOutOfRangeException("A mesh has at least one sub-mesh.");
    // Growing adds sub-meshes without triangles; shrinking drops the last ones together with their
    // triangles, which is why the joined list is rebuilt.
    _subMeshes.resize(static_cast<std::size_t>(count));
    JoinSubMeshes();
}

// Replaces one sub-mesh and keeps the rest. The sub-mesh must exist already, so SetSubMeshCount
// comes first when more are needed.
void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    CheckIndex(subMesh, SubMeshCount(), "sub-mesh");
    CheckTriangles(triangles, _vertices.size());
    _subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    JoinSubMeshes();
}

// Returns a reference into the mesh, which later changes to the sub-meshes can invalidate.
const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    CheckIndex(subMesh, SubMeshCount(), "sub-mesh");
    return _subMeshes[static_cast<std::size_t>(subMesh)];
}

// Sub-meshes are laid end to end in order, so each starts where the sizes before it add up: with 6
// and 3 indices, the second starts at index 6. Must run after every change to _subMeshes, or the
// flat list that the normals and tangents are computed from goes stale.
void Mesh::JoinSubMeshes() {
    _triangles.clear();
    for (const auto& subMesh : _subMeshes)
        _triangles.insert(_triangles.end(), subMesh.begin(), subMesh.end());
    ++_version;
}

Bounds Mesh::Bounds() const {
    // The version covers every list, so a change of colours also causes one recomputation, while
    // repeated calls without a change reuse the stored box.
    if (_boundsVersion != _version) {
        _bounds = Rendering::BoundsOf(_vertices);
        _boundsVersion = _version;
    }
    return _bounds;
}

// A new name starts a new shape at the end, and the name of the last shape adds a frame to it.
// Frames of one shape must therefore be added in a row, in rising weight.
void Mesh::AddBlendShapeFrame(std::string name, float frameWeight, std::vector<Vector3> deltaVertices,
                              std::vector<Vector3> deltaNormals, std::vector<Vector3> deltaTangents) {
    if (name.empty()) throw System::ArgumentException("A blend shape needs a name.");
    const std::string what = "blend shape '" + name + "'";
    // Unlike the normal and tangent offsets, vertex offsets may not be left empty unless the mesh
    // itself has no vertices.
    if (deltaVertices.size() != _vertices.size())
        throw System::ArgumentException("Mesh " + what + " needs one vertex offset per vertex (" +
                                        std::to_string(deltaVertices.size()) + " for " +
                                        std::to_string(_vertices.size()) + ").");
    CheckPerVertex(deltaNormals.size(), _vertices.size(), what + " normal offsets");
    CheckPerVertex(deltaTangents.size(), _vertices.size(), what + " tangent offsets");
    // The weight is later a divisor when a shape is blended up from no offset, so 0 and non-finite
    // values are refused here.
    if (!std::isfinite(frameWeight) || frameWeight <= 0)
        throw System::ArgumentException("Mesh " + what + " frame weight must be above 0.");
    const int index = GetBlendShapeIndex(name);
    if (index >= 0 && index != BlendShapeCount() - 1)
        throw System::ArgumentException("Mesh " + what +
                                        " is not the last shape; frames go to the last one.");
    // Once a shape is added its frame list is empty, so the order check below cannot throw and
    // leave a shape without frames behind.
    if (index < 0) _blendShapes.push_back({std::move(name), {}});
    auto& frames = _blendShapes.back().frames;
    // Strictly rising weights keep the difference between neighbouring frames above 0, which the
    // deformer divides by.
    if (!frames.empty() && frameWeight <= frames.back().weight)
        throw System::ArgumentException("Mesh " + what + " frame weight " + std::to_string(frameWeight) +
                                        " is not above the last frame's.");
    frames.push_back(
        {frameWeight, std::move(deltaVertices), std::move(deltaNormals), std::move(deltaTangents)});
    ++_version;
}

// The shape getters go through here, so a bad shape index throws the same exception from each of
// them.
const Mesh::BlendShape& Mesh::Shape(int shapeIndex) const {
    CheckIndex(shapeIndex, BlendShapeCount(), "blend shape");
    return _blendShapes[static_cast<std::size_t>(shapeIndex)];
}

const std::string& Mesh::GetBlendShapeName(int shapeIndex) const {
    return Shape(shapeIndex).name;
}

int Mesh::GetBlendShapeFrameCount(int shapeIndex) const {
    return static_cast<int>(Shape(shapeIndex).frames.size());
}

float Mesh::GetBlendShapeFrameWeight(int shapeIndex, int frameIndex) const {
    return GetBlendShapeFrame(shapeIndex, frameIndex).weight;
}

// Checks the shape first, then the frame within that shape, as the number of frames differs from
// shape to shape.
const BlendShapeFrame& Mesh::GetBlendShapeFrame(int shapeIndex, int frameIndex) const {
    const auto& frames = Shape(shapeIndex).frames;
    CheckIndex(frameIndex, static_cast<int>(frames.size()), "blend shape frame");
    return frames[static_cast<std::size_t>(frameIndex)];
}

// Linear search that gives -1 for an unknown name. Names are unique, since AddBlendShapeFrame
// appends a shape only when this search finds none.
int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _blendShapes.size(); ++i)
        if (_blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

void Mesh::ClearBlendShapes() {
    _blendShapes.clear();
    ++_version;
}

// Not checked against the vertex count, because bind poses belong to bones and not to vertices.
void Mesh::SetBindposes(std::vector<Matrix4x4> bindposes) {
    _bindposes = std::move(bindposes);
    ++_version;
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    CheckPerVertex(weights.size(), _vertices.size(), "bone weights");
    _boneWeights = std::move(weights);
    ++_version;
}

// Builds a 1 x 1 square around the origin in the XY plane. Triangles 0 1 2 and 0 2 3 share the
// diagonal from corner 0 to corner 2, and their front faces negative z.
std::shared_ptr<Mesh> Mesh::Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Quad");
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    mesh->SetUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

}  // namespace Engine
