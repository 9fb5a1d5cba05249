#pragma once
// The normals and tangents of the soft body's moved vertices, one vertex an index, so that the
// workers share them: each vertex sums its own triangles (listed once, at set-up, in triangle
// order), which gives the same sums, bit for bit, as a serial pass over the triangles, whatever
// the batches. Normals are area-weighted face normals; tangents run along +u, made orthogonal to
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

struct SurfaceFramesJob {
    SurfaceTopology topology;
    Engine::Jobs::NativeArray<Engine::Vector3> vertices;
    Engine::Jobs::NativeArray<Engine::Vector3> normals;
    Engine::Jobs::NativeArray<Engine::Vector4> tangents;

    void Execute(int index) const;
};

}  // namespace Game::Squishing
