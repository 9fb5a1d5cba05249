/*
 * Answers questions about a squishable body: whether a vertex is too stiff, which corner of a
 * triangle lies nearest to a point, and which vertices surround a given one.
 */
#include "pet/squish/updatable_mesh_extensions.h"

#include <string>

#include "engine/exceptions.h"

namespace Game::Squishing::UpdatableMeshExtensions {

namespace {
constexpr float kGrabbableStaticity = 0.9f;
}

bool IsVertexStatic(const UpdateableMesh& mesh, int vertexIndex) {
    // Strictly greater, so a vertex at exactly the threshold does not count as static.
    return mesh.VertexStaticity()[vertexIndex] > kGrabbableStaticity;
}

int GetClosestTriangleVertex(const UpdateableMesh& mesh, int triangleIndex, Engine::Vector3 point) {
    const auto& triangles = mesh.Triangles();
    // Tests the triangle's last corner: with 12 indexes, triangle 3 ends at 11 and passes, while 4
    // would end at 14 and throws.
    if (triangleIndex < 0 || static_cast<std::size_t>(triangleIndex) * 3 + 2 >= triangles.size())
        throw System::ArgumentOutOfRangeException("No triangle " + std::to_string(triangleIndex) +
                                                  " in the mesh");
    const auto current = mesh.CurrentVertices().AsSpan();
    int best = triangles[static_cast<std::size_t>(triangleIndex) * 3];
    // Squared distances are enough for comparing. The point must be in the same space as the
    // mesh's vertices.
    float bestDistance = (current[static_cast<std::size_t>(best)] - point).SqrMagnitude();
    for (int k = 1; k < 3; ++k) {
        const int candidate =
            triangles[static_cast<std::size_t>(triangleIndex) * 3 + static_cast<std::size_t>(k)];
        const float distance = (current[static_cast<std::size_t>(candidate)] - point).SqrMagnitude();
        // On a tie the earlier corner stays.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// Spreads outward over the baked connections, one ring per round, with the hit vertex first in the
// result. On a chain 0-1-2-3, starting at 0 with size 2 gives {0, 1, 2}; size 0 gives the hit
// vertex alone.
std::vector<int> GetVerticesGroup(const UpdateableMesh& mesh, int hitVertexIndex, int size) {
    const auto& baked = *mesh.bakedConnections;
    std::vector<bool> inGroup(static_cast<std::size_t>(mesh.VerticesCount()));
    std::vector<int> group{hitVertexIndex};
    // at() rejects a hit index outside the mesh before the baked data is read with it.
    inGroup.at(static_cast<std::size_t>(hitVertexIndex)) = true;
    std::vector<int> frontier{hitVertexIndex}, next;
    for (int ring = 0; ring < size; ++ring) {
        next.clear();
        for (int vertex : frontier)
            for (int s = 0; s < baked.chunkSize; ++s) {
                const auto& slot =
                    baked.data[static_cast<std::size_t>(vertex) * static_cast<std::size_t>(baked.chunkSize) +
                               static_cast<std::size_t>(s)];
                if (slot.isSetted == 0 || inGroup[static_cast<std::size_t>(slot.vertexIndex)]) continue;
                // Marked when found, so a vertex reached from two neighbours is added once.
                inGroup[static_cast<std::size_t>(slot.vertexIndex)] = true;
                next.push_back(slot.vertexIndex);
                group.push_back(slot.vertexIndex);
            }
        std::swap(frontier, next);
    }
    return group;
}

}  // namespace Game::Squishing::UpdatableMeshExtensions
