/*
 * Keeps a patch mesh sitting on a body mesh that deforms at run time. Start clones the patch's
 * mesh and stores its rest vertices; LateUpdate, once the body has vertices, has FindHolds tie
 * them to their nearest body triangles with weights from NearestOnTriangle. After that the patch
 * vertices shift by the weighted offsets of those three corners. Rest positions are compared
 * directly, so both meshes must share one space.
 */
#include "pet/squish/updateable_mesh_surface_follower.h"

#include <cmath>
#include <limits>

#include "engine/objects/game_object.h"
#include "engine/rendering/skinned_mesh_renderer.h"

namespace Game::Squishing {

namespace {

using Engine::Vector3;

// The weights of a, b and c at the point of triangle abc nearest to p.
Vector3 NearestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // The corner and edge regions are ruled out one by one, so the final division is left for
    // points that project inside the triangle.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return {1, 0, 0};
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return {0, 1, 0};
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        // With d1 = 1 and d3 = -3, v is 0.25: a quarter of the way from a to b.
        const float v = d1 / (d1 - d3);
        return {1 - v, v, 0};
    }
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return {0, 0, 1};
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const float w = d2 / (d2 - d6);
        return {1 - w, 0, w};
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0, 1 - w, w};
    }
    const float denominator = 1 / (va + vb + vc);
    const float v = vb * denominator, w = vc * denominator;
    return {1 - v - w, v, w};
}

}  // namespace

void UpdateableMeshSurfaceFollower::Start() {
    // The patch writes its own copy: the shared mesh stays as loaded for every other user.
    if (auto skinned = GetComponent<Engine::SkinnedMeshRenderer>(); skinned && skinned->SharedMesh()) {
        _mesh = std::make_shared<Engine::Mesh>(*skinned->SharedMesh());
        skinned->SetSharedMesh(_mesh);
        _restVertices = _mesh->Vertices();
    }
}

void UpdateableMeshSurfaceFollower::FindHolds(const UpdateableMesh& body) {
    const auto rest = body.OriginalVertices().AsSpan();
    const auto& triangles = body.Triangles();
    // Each triangle's centre and reach, to pass over the far ones quickly.
    std::vector<std::pair<Vector3, float>> bounds;
    // An incomplete triple at the end of the index list is left out.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3 a = rest[static_cast<std::size_t>(triangles[t])],
                      b = rest[static_cast<std::size_t>(triangles[t + 1])],
                      c = rest[static_cast<std::size_t>(triangles[t + 2])];
        const Vector3 centre = (a + b + c) / 3;
        bounds.emplace_back(centre,
                            std::sqrt(std::max({(a - centre).SqrMagnitude(), (b - centre).SqrMagnitude(),
                                                (c - centre).SqrMagnitude()})));
    }
    _holds.assign(_restVertices.size(), {});
    for (std::size_t i = 0; i < _restVertices.size(); ++i) {
        const Vector3 p = _restVertices[i];
        float nearest = std::numeric_limits<float>::max();
        for (std::size_t t = 0; t < bounds.size(); ++t) {
            const float reach = (p - bounds[t].first).Magnitude() - bounds[t].second;
            // The reach is the least distance the triangle could be at, while nearest is squared.
            // With the centre 5 away and a radius of 2, the reach is 3, and the triangle is
            // skipped once nearest is 9 or less. A negative reach means p is within the radius, so
            // it must not be squared and compared.
            if (reach > 0 && reach * reach >= nearest) continue;
            const std::array<int, 3> corners{triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]};
            const Vector3 a = rest[static_cast<std::size_t>(corners[0])],
                          b = rest[static_cast<std::size_t>(corners[1])],
                          c = rest[static_cast<std::size_t>(corners[2])];
            const Vector3 w = NearestOnTriangle(p, a, b, c);
            const float d = (a * w.x + b * w.y + c * w.z - p).SqrMagnitude();
            // On a tie the earlier triangle stays.
            if (d < nearest) {
                nearest = d;
                _holds[i] = {corners, w};
            }
        }
    }
}

void UpdateableMeshSurfaceFollower::LateUpdate() {
    auto body = _body.Lock();
    if (!_mesh || !body || body->OriginalVertices().Length() == 0) return;
    // Found once the body has started, ahead of the first touch.
    if (_holds.empty()) FindHolds(*body);
    const bool moving = body->IsUpdating();
    // _moved allows one more pass after the body stops, so the patch settles on its final shape
    // before the work ceases.
    if (!moving && !_moved) return;
    const auto rest = body->OriginalVertices().AsSpan();
    const auto current = body->CurrentVertices().AsSpan();
    auto offset = [&](int v) {
        const auto index = static_cast<std::size_t>(v);
        return current[index] - rest[index];
    };
    std::vector<Vector3> vertices(_restVertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& hold = _holds[i];
        // Starting from the rest position each time keeps errors from building up. If only the
        // first corner moves, by 0.04, and its weight is 0.5, the vertex moves by 0.02.
        vertices[i] = _restVertices[i] + offset(hold.corners[0]) * hold.weights.x +
                      offset(hold.corners[1]) * hold.weights.y + offset(hold.corners[2]) * hold.weights.z;
    }
    _mesh->SetVertices(std::move(vertices));
    // The copied normals still describe the earlier shape, so they are rebuilt after the vertices
    // are set.
    _mesh->RecalculateNormals();
    _moved = moving;
}

}  // namespace Game::Squishing
