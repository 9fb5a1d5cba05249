/*
 * Finds where rays hit sphere, box and mesh colliders. Enabled colliders sit in a shared list;
 * Physics::Raycast goes through it and keeps the nearest hit, while Collider::Raycast takes the
 * ray into local space, lets the shape answer in LocalRaycast and turns the result back into world
 * space. Mesh colliders also keep a triangle tree, brought up to date lazily before each query.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/objects/objects.h"
#include "physics/triangle_bvh.h"
#include "rendering/enabled_list.h"

namespace Engine {

namespace {
EnabledList<Collider>& EnabledColliders() {
    // Built on first use, so it does not depend on the order in which static objects of different
    // source files are initialised.
    static EnabledList<Collider> colliders;
    return colliders;
}
}  // namespace

Transform& RaycastHit::Transform() const {
    return collider->Transform();
}

void Collider::OnEnable() {
    EnabledColliders().Add(this);
}

void Collider::OnDisable() {
    EnabledColliders().Remove(this);
}

std::vector<Ref<Collider>> Collider::AllEnabled() {
    return EnabledColliders().Alive();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    // The negated comparison rejects a NaN distance along with negative ones.
    if (!IsActiveAndEnabled() || !(maxDistance >= 0)) return false;
    const Engine::Transform& transform = Transform();
    const Matrix4x4& toLocal = transform.WorldToLocalMatrix();
    // An affine map keeps the ray's parameter, so local t is the world distance along the unit ray.
    const Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
    // The direction must not be normalised here. Under a scale of 2 its length becomes 0.5, and
    // that is what keeps t in world units.
    const Vector3 direction = toLocal.MultiplyVector(ray.direction);
    LocalHit local;
    if (!LocalRaycast(origin, direction, maxDistance, local)) return false;
    hit.distance = local.t;
    hit.point = ray.GetPoint(local.t);
    // Normals go by the inverse transpose so that scaling keeps them perpendicular.
    hit.normal = toLocal.Transpose().MultiplyVector(local.normal).Normalized();
    hit.triangleIndex = local.triangle;
    hit.barycentricCoordinate = local.barycentric;
    hit.textureCoord = local.uv;
    hit.collider = Ref<Collider>(this);
    return true;
}

// Solves a quadratic in t with b as half the usual middle term, hence b * b - a * c. For a unit
// sphere at the origin and a ray from z = -3 along +z, a is 1, b is -3 and c is 8, so t is 2.
bool SphereCollider::LocalRaycast(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) {
    const Vector3 offset = origin - _center;
    const float a = Vector3::Dot(direction, direction);
    const float b = Vector3::Dot(offset, direction);
    const float c = Vector3::Dot(offset, offset) - _radius * _radius;
    // The direction can shrink to zero when the transform has a zero scale; a is the divisor
    // below.
    if (c <= 0 || a <= 0) return false;  // starts inside
    const float discriminant = b * b - a * c;
    if (discriminant < 0) return false;
    const float t = (-b - std::sqrt(discriminant)) / a;
    // A negative t means that the sphere lies behind the origin.
    if (t < 0 || t > maxT) return false;
    hit.t = t;
    hit.normal = (offset + direction * t).Normalized();
    return true;
}

// Treats the box as three pairs of planes. The ray is inside from its latest entry to its earliest
// exit, and misses when the entry comes after the exit.
bool BoxCollider::LocalRaycast(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) {
    const Vector3 half = _size * 0.5f;
    float near = -std::numeric_limits<float>::infinity(), far = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis] - _center[axis], d = direction[axis];
        // A ray parallel to these planes never crosses them, so it only has to run between them;
        // this also avoids dividing by almost zero.
        if (std::fabs(d) < 1e-20f) {
            if (o < -half[axis] || o > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - o) / d, t1 = (half[axis] - o) / d;
        // A ray travelling in the positive direction enters through the low face, whose normal is
        // negative. A swap means it travels the other way and enters through the high face.
        float sign = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > near) {
            near = t0;
            nearAxis = axis;
            nearSign = sign;
        }
        far = std::min(far, t1);
        if (near > far) return false;
    }
    // Starting inside (near < 0) is no hit.
    if (nearAxis < 0 || near < 0 || near > maxT) return false;
    hit.t = near;
    hit.normal = {};
    hit.normal[nearAxis] = nearSign;
    return true;
}

MeshCollider::MeshCollider() = default;
// The mesh is shared with the copy but the tree is not; the copy builds its own on its first
// raycast.
MeshCollider::MeshCollider(const MeshCollider& other) : Cloneable(other), _mesh(other._mesh) {}
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    // The tree is left as it is, since Refresh notices the different mesh at the next raycast.
    _mesh = std::move(mesh);
}

void MeshCollider::Refresh() {
    if (!_mesh) {
        _bvh.reset();
        _builtMesh = nullptr;
        return;
    }
    // The mesh pointer and its version together tell whether the tree still matches.
    if (_bvh && _builtMesh == _mesh.get() && _builtVersion == _mesh->Version()) return;
    // When the index list is unchanged only vertices can have moved, so the existing tree is
    // refitted; otherwise it is built anew.
    const bool sameTriangles = _bvh && _builtMesh == _mesh.get() && _bvh->Triangles() == _mesh->Triangles();
    if (!_bvh) _bvh = std::make_unique<TriangleBvh>();
    if (sameTriangles)
        _bvh->Refit(_mesh->Vertices());
    else
        _bvh->Build(_mesh->Vertices(), _mesh->Triangles());
    _builtMesh = _mesh.get();
    _builtVersion = _mesh->Version();
}

bool MeshCollider::LocalRaycast(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) {
    Refresh();
    TriangleBvh::Hit found;
    if (!_bvh || !_bvh->Raycast(origin, direction, maxT, found)) return false;
    const auto& triangles = _bvh->Triangles();
    const auto& vertices = _mesh->Vertices();
    const auto* corner = &triangles[static_cast<std::size_t>(found.triangle) * 3];
    const Vector3 v0 = vertices[static_cast<std::size_t>(corner[0])],
                  v1 = vertices[static_cast<std::size_t>(corner[1])],
                  v2 = vertices[static_cast<std::size_t>(corner[2])];
    hit.t = found.t;
    // The order of the factors sets the side: corners (0,0,0), (1,0,0) and (0,1,0) give a normal
    // of (0, 0, -1).
    hit.normal = Vector3::Cross(v2 - v0, v1 - v0).Normalized();
    hit.triangle = found.triangle;
    // The weights belong to the first, second and third corner in that order and add up to 1; the
    // texture coordinate below is blended with them.
    hit.barycentric = {1 - found.u - found.v, found.u, found.v};
    const auto& uv = _mesh->Uv();
    // Texture coordinates are used only when there is one for each vertex; otherwise the hit
    // reports zero.
    if (uv.size() == vertices.size())
        hit.uv = uv[static_cast<std::size_t>(corner[0])] * hit.barycentric.x +
                 uv[static_cast<std::size_t>(corner[1])] * hit.barycentric.y +
                 uv[static_cast<std::size_t>(corner[2])] * hit.barycentric.z;
    else
        hit.uv = {};
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    for (const auto& collider : Collider::AllEnabled()) {
        // Each layer is one bit of the mask, so layer 3 passes when the mask contains 8.
        if (((1 << collider->GameObject().Layer()) & layerMask) == 0) continue;
        RaycastHit candidate;
        if (collider->Raycast(ray, candidate, maxDistance)) {
            hit = candidate;
            // Shortening the reach after each hit means later colliders cannot win from further
            // away, so the last hit stored is the nearest.
            maxDistance = candidate.distance;
            found = true;
        }
    }
    return found;
}

}  // namespace Engine
