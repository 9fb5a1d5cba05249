#pragma once
// The normals and tangents of the soft body's moved vertices on the workers: first what each
// triangle adds, then each vertex sums its own triangles' shares (listed once, at set-up, in
// triangle order), which gives the same sums, bit for bit, as a serial pass over the triangles,
// whatever the batches. Normals are area-weighted face normals; tangents run along +u, made orthogonal to
// the normal, w -1 where the UVs are mirrored (without UVs every tangent is (1, 0, 0, 1)).
#include <span>
#include <vector>

#include "engine/jobs/native_array.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace Game::Squishing {

// What of the surface does not move: which triangles each vertex lies in and each triangle's UV
// steps.
struct SurfaceTopology {
    // Triangle t of vertex v: triangles[starts[v] .. starts[v + 1]).
    Engine::Jobs::NativeArray<int> starts, vertexTriangles;
    // Three corners a triangle.
    Engine::Jobs::NativeArray<int> corners;
    // Per triangle: the UV steps b - a and c - a and 1 / their determinant, 0 where the UVs are degenerate.
    struct UvSteps {
        Engine::Vector2 d1, d2;
        float inverse = 0;
    };
    Engine::Jobs::NativeArray<UvSteps> uvSteps;
    bool hasUvs = false;

    static SurfaceTopology Build(std::span<const int> triangles, std::span<const Engine::Vector2> uvs,
                                 int vertexCount);
    void Dispose();
};

// What each triangle adds to its corners: its area-weighted normal and its u and v directions.
struct TriangleFrame {
    Engine::Vector3 normal, u, v;
    bool hasUvDirections = false;
};

// The jobs' index is a run of this many triangles or vertices, so that each reads its buffers once.
inline constexpr std::size_t kSurfaceChunk = 512;

struct TriangleFramesJob {
    SurfaceTopology topology;
    Engine::Jobs::NativeArray<Engine::Vector3> vertices;
    Engine::Jobs::NativeArray<TriangleFrame> frames;

    void Execute(int index) const;
};

// After TriangleFramesJob.
struct SurfaceFramesJob {
    SurfaceTopology topology;
    Engine::Jobs::NativeArray<TriangleFrame> frames;
    Engine::Jobs::NativeArray<Engine::Vector3> normals;
    Engine::Jobs::NativeArray<Engine::Vector4> tangents;

    void Execute(int index) const;
};

// Both, on the workers, completed; `frames` holds one entry a triangle.
void MakeSurfaceFrames(const SurfaceTopology& topology,
                       const Engine::Jobs::NativeArray<Engine::Vector3>& vertices,
                       const Engine::Jobs::NativeArray<TriangleFrame>& frames,
                       const Engine::Jobs::NativeArray<Engine::Vector3>& normals,
                       const Engine::Jobs::NativeArray<Engine::Vector4>& tangents);

}  // namespace Game::Squishing
