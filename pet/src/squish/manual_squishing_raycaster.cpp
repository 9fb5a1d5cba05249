/*
 * Finds what a pointer ray touches: a group of vertices around the hit on the body's collider, and
 * a point on a plane in front of the body. Initialize must run first, since it fetches the mesh
 * and collider and fixes the plane from the transform at that moment.
 */
#include "pet/squish/manual_squishing_raycaster.h"

#include "engine/math/mathf.h"
#include "pet/squish/updatable_mesh_extensions.h"

namespace Game::Squishing {

ManualSquishingRaycaster::ManualSquishingRaycaster(std::shared_ptr<BubbleGumInstance> instance,
                                                   float planeDistance, int dragAreaSize)
    : _bubbleGumInstance(std::move(instance)), _planeDistance(planeDistance), _dragAreaSize(dragAreaSize) {}

void ManualSquishingRaycaster::Initialize() {
    _updateableMesh = _bubbleGumInstance->Mesh();
    _raycastCollider = _bubbleGumInstance->Collider();
    // Hits must index the body's own triangles.
    auto collider = _raycastCollider.Lock();
    if (!collider->SharedMesh()) collider->SetSharedMesh(_updateableMesh.Lock()->Mesh());
    const auto& transform = _updateableMesh.Lock()->Transform();
    const Engine::Vector3 normal = transform.Forward().Normalized();
    const Engine::Vector3 point = transform.Position() + normal * _planeDistance;
    // Points p on the plane satisfy Dot(normal, p) + distance = 0. With normal (0, 0, 1), the body
    // at z = 2 and a plane distance of 0.5, the stored distance is -2.5.
    _raycastPlane = {normal, -Engine::Vector3::Dot(normal, point)};
}

bool ManualSquishingRaycaster::RaycastVertices(const Engine::Ray& ray, std::vector<int>& vertices,
                                               Engine::Vector3& hitPoint) const {
    // Outputs are reset first, so a false result comes with no vertices and a zero point.
    vertices.clear();
    hitPoint = Engine::Vector3::Zero();
    Engine::RaycastHit hit;
    if (!_raycastCollider.Lock()->Raycast(ray, hit)) return false;
    const auto& mesh = *_updateableMesh.Lock();
    const int vertex = UpdatableMeshExtensions::GetClosestTriangleVertex(
        mesh, hit.triangleIndex, mesh.Transform().InverseTransformPoint(hit.point));
    // A static vertex cannot be dragged, so hitting one counts as a miss.
    if (UpdatableMeshExtensions::IsVertexStatic(mesh, vertex)) return false;
    vertices = UpdatableMeshExtensions::GetVerticesGroup(mesh, vertex, _dragAreaSize);
    hitPoint = hit.point;
    return true;
}

Engine::Vector3 ManualSquishingRaycaster::RaycastPlane(const Engine::Ray& ray) const {
    const float denominator = Engine::Vector3::Dot(_raycastPlane.normal, ray.direction);
    // A ray parallel to the plane has no single crossing and would divide by almost zero.
    if (Engine::Mathf::Approximately(denominator, 0)) return ray.origin;
    // From z = 10 looking along -z at the plane z = 2.5, this is (-10 + 2.5) / -1 = 7.5. A
    // negative result puts the point behind the origin.
    const float enter =
        (-Engine::Vector3::Dot(_raycastPlane.normal, ray.origin) - _raycastPlane.distance) / denominator;
    return ray.origin + ray.direction * enter;
}

}  // namespace Game::Squishing
