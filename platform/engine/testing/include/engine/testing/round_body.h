#pragma once
// A rounded, slightly lumpy body mesh (a deformed UV sphere) for ray-cast tests and benchmarks,
// standing in for the pet's body: `rings` x `segments` quads, two triangles each, front outside.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/rendering/mesh.h"

namespace Engine::Testing {

inline std::shared_ptr<Mesh> RoundBody(int rings = 50, int segments = 50) {
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    const float pi = std::numbers::pi_v<float>;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * pi;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float azimuth = u * 2 * pi;
            // Squat at the bottom, a gentle bulge at the belly and a few soft lumps.
            const float radius =
                1 + 0.08f * std::sin(3 * azimuth) * std::sin(polar) + 0.1f * std::sin(polar * 2);
            positions.push_back({radius * std::sin(polar) * std::cos(azimuth),
                                 -radius * std::cos(polar) * 0.9f,
                                 radius * std::sin(polar) * std::sin(azimuth)});
            uv.push_back({u, v});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            triangles.insert(triangles.end(), {a, b, c, b, d, c});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("RoundBody");
    mesh->SetVertices(std::move(positions));
    mesh->SetUv(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace Engine::Testing
