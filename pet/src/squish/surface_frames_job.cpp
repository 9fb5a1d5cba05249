/*
 * Computes vertex normals and tangents for a mesh whose positions change while its triangles and
 * uvs do not. SurfaceTopology::Build prepares, once, the triangles around each vertex and the uv
 * steps of each triangle. TriangleFramesJob then derives a normal and uv directions per triangle,
 * and SurfaceFramesJob sums them per vertex. Both jobs work in chunks, and each index writes just
 * its own range of the output.
 */
#include "pet/squish/surface_frames_job.h"

#include <algorithm>
#include <cmath>

#include "engine/jobs/parallel_for.h"

namespace Game::Squishing {

namespace {

using Engine::Vector3;

// Front is counter-clockwise, which in this left-handed space is cross(c - a, b - a).
Vector3 AreaNormal(Vector3 a, Vector3 b, Vector3 c) {
    // Left unnormalized: the length is twice the area, so larger triangles weigh more in the
    // vertex sum. For (0,0,0), (1,0,0), (0,1,0) it gives (0,0,-1).
    return Vector3::Cross(c - a, b - a);
}

Vector3 UnitOr(Vector3 v, Vector3 fallback) {
    // A zero, tiny, infinite or NaN length yields the fallback, so no division spoils the result.
    const float length = v.Magnitude();
    return length > 1e-20f && std::isfinite(length) ? v / length : fallback;
}

}  // namespace

// Corner values must lie in 0 to vertexCount - 1, as they index the tables directly. Indexes left
// over after the last full triangle are dropped.
SurfaceTopology SurfaceTopology::Build(std::span<const int> triangles, std::span<const Engine::Vector2> uvs,
                                       int vertexCount) {
    using Engine::Jobs::Allocator;
    const auto count = static_cast<std::size_t>(vertexCount);
    const std::size_t triangleCount = triangles.size() / 3;
    std::vector<int> starts(count + 1, 0), list(triangleCount * 3),
        corners(triangles.begin(), triangles.begin() + triangleCount * 3);
    // Counting one slot ahead lets the running sum turn counts into start offsets. Four vertices
    // with triangles (0,1,2) and (0,2,3) give starts 0, 2, 3, 5, 6, so vertex 2 owns list entries
    // 3 and 4.
    for (int corner : corners) ++starts[static_cast<std::size_t>(corner) + 1];
    for (std::size_t v = 0; v < count; ++v) starts[v + 1] += starts[v];
    // A separate write cursor per vertex, because starts must survive the filling.
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (std::size_t t = 0; t < triangleCount; ++t)
        for (std::size_t k = 0; k < 3; ++k)
            list[static_cast<std::size_t>(next[static_cast<std::size_t>(corners[3 * t + k])]++)] =
                static_cast<int>(t);
    SurfaceTopology topology;
    topology.hasUvs = uvs.size() == count;
    std::vector<UvSteps> steps(triangleCount);
    if (topology.hasUvs)
        for (std::size_t t = 0; t < triangleCount; ++t) {
            const auto a = uvs[static_cast<std::size_t>(corners[3 * t])];
            auto& step = steps[t];
            step.d1 = uvs[static_cast<std::size_t>(corners[3 * t + 1])] - a;
            step.d2 = uvs[static_cast<std::size_t>(corners[3 * t + 2])] - a;
            const float det = step.d1.x * step.d2.y - step.d2.x * step.d1.y;
            // An inverse of 0 marks a triangle whose uvs span no area; TriangleFramesJob gives it
            // no uv directions.
            step.inverse = std::fabs(det) < 1e-20f ? 0 : 1.0f / det;
        }
    topology.starts = Engine::Jobs::NativeArray<int>(starts, Allocator::Persistent);
    topology.vertexTriangles = Engine::Jobs::NativeArray<int>(list, Allocator::Persistent);
    topology.corners = Engine::Jobs::NativeArray<int>(corners, Allocator::Persistent);
    topology.uvSteps = Engine::Jobs::NativeArray<UvSteps>(steps, Allocator::Persistent);
    return topology;
}

void SurfaceTopology::Dispose() {
    // The checks allow a call on a topology that was not built yet, as happens on the first buffer
    // set-up.
    for (auto* buffer : {&starts, &vertexTriangles, &corners})
        if (buffer->IsCreated()) buffer->Dispose();
    if (uvSteps.IsCreated()) uvSteps.Dispose();
}

void TriangleFramesJob::Execute(int index) const {
    const auto positions = vertices.AsSpan();
    const auto corner = topology.corners.AsSpan();
    const auto steps = topology.uvSteps.AsSpan();
    const auto out = frames.AsSpan();
    // The last chunk may be short: if kSurfaceChunk were 4, index 2 of 10 triangles would cover 8
    // and 9.
    const std::size_t end = std::min(out.size(), static_cast<std::size_t>(index + 1) * kSurfaceChunk);
    for (std::size_t t = static_cast<std::size_t>(index) * kSurfaceChunk; t < end; ++t) {
        const Vector3 a = positions[static_cast<std::size_t>(corner[3 * t])],
                      b = positions[static_cast<std::size_t>(corner[3 * t + 1])],
                      c = positions[static_cast<std::size_t>(corner[3 * t + 2])];
        auto& frame = out[t];
        frame.normal = AreaNormal(a, b, c);
        const auto& step = steps[t];
        // Written for each triangle, since the buffer is reused and u and v are left as they were
        // when this is false.
        frame.hasUvDirections = topology.hasUvs && step.inverse != 0;
        if (!frame.hasUvDirections) continue;
        const Vector3 e1 = b - a, e2 = c - a;
        // Solves e1 = u * d1.x + v * d1.y and e2 = u * d2.x + v * d2.y. With d1 = (0.5, 0) and d2
        // = (0, 1) the inverse is 2, so u = 2 * e1 and v = e2.
        frame.u = (e1 * step.d2.y - e2 * step.d1.y) * step.inverse;
        frame.v = (e2 * step.d1.x - e1 * step.d2.x) * step.inverse;
    }
}

void SurfaceFramesJob::Execute(int index) const {
    const auto starts = topology.starts.AsSpan();
    const auto triangles = topology.vertexTriangles.AsSpan();
    const auto all = frames.AsSpan();
    const auto outNormals = normals.AsSpan();
    const auto outTangents = tangents.AsSpan();
    const std::size_t end = std::min(outNormals.size(), static_cast<std::size_t>(index + 1) * kSurfaceChunk);
    for (std::size_t v = static_cast<std::size_t>(index) * kSurfaceChunk; v < end; ++v) {
        Vector3 normal = Vector3::Zero(), tan = Vector3::Zero(), bitan = Vector3::Zero();
        for (int k = starts[v]; k < starts[v + 1]; ++k) {
            const auto& frame = all[static_cast<std::size_t>(triangles[static_cast<std::size_t>(k)])];
            normal += frame.normal;
            if (!frame.hasUvDirections) continue;
            tan += frame.u;
            bitan += frame.v;
        }
        // A vertex without triangles, or whose normals cancel out, still gets a unit normal.
        const Vector3 n = UnitOr(normal, Vector3::Back());
        outNormals[v] = n;
        if (!topology.hasUvs) {
            outTangents[v] = Engine::Vector4(1, 0, 0, 1);
            continue;
        }
        // Gram-Schmidt: the part of the u direction that lies in the surface.
        Vector3 t = UnitOr(tan - n * Vector3::Dot(n, tan), {});
        // Without a usable u direction any perpendicular will do; if the normal is parallel to up,
        // the cross product vanishes and right is used.
        if (t == Vector3::Zero()) t = UnitOr(Vector3::Cross(n, Vector3::Up()), Vector3::Right());
        // The sign records whether the uvs are mirrored. With n = (0,0,-1), t = (1,0,0) and bitan
        // = (0,1,0), the cross product is (0,-1,0) and w is -1.
        const float w = Vector3::Dot(Vector3::Cross(n, t), bitan) < 0 ? -1.0f : 1.0f;
        outTangents[v] = Engine::Vector4(t.x, t.y, t.z, w);
    }
}

void MakeSurfaceFrames(const SurfaceTopology& topology, const Engine::Jobs::NativeArray<Vector3>& vertices,
                       const Engine::Jobs::NativeArray<TriangleFrame>& frames,
                       const Engine::Jobs::NativeArray<Vector3>& normals,
                       const Engine::Jobs::NativeArray<Engine::Vector4>& tangents) {
    auto chunks = [](int count) {
        // Rounds up so a partial chunk gets its own index; a count of 0 gives no chunks.
        return (count + static_cast<int>(kSurfaceChunk) - 1) / static_cast<int>(kSurfaceChunk);
    };
    // Must finish before the next schedule, because the vertex pass reads the frames of triangles
    // from any chunk.
    Engine::Jobs::Schedule(TriangleFramesJob{topology, vertices, frames}, chunks(frames.Length()), 1)
        .Complete();
    Engine::Jobs::Schedule(SurfaceFramesJob{topology, frames, normals, tangents}, chunks(normals.Length()), 1)
        .Complete();
}

}  // namespace Game::Squishing
