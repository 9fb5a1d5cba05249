#pragma once
// Vertex look-ups on a soft body for touch handling.
#include <vector>

#include "engine/math/vector3.h"
#include "pet/squish/updateable_mesh.h"

namespace Game::Squishing::UpdatableMeshExtensions {

// Staticity above 0.9: such a vertex cannot be grabbed.
bool IsVertexStatic(const UpdateableMesh& mesh, int vertexIndex);
// Of the triangle's three vertices, the one whose current position is nearest to `point`
// (mesh-local); a tie keeps the earlier one in the triangle's index triple.
int GetClosestTriangleVertex(const UpdateableMesh& mesh, int triangleIndex, Engine::Vector3 point);
// The hit vertex and `size` rings of its baked neighbours around it, each vertex once, in the
// order found: the hit vertex first, then ring by ring.
std::vector<int> GetVerticesGroup(const UpdateableMesh& mesh, int hitVertexIndex, int size);

}  // namespace Game::Squishing::UpdatableMeshExtensions
