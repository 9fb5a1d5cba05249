#pragma once
// Colliders and ray casts against them.
//
// A collider's shape is in its object's local space, so the transform's position, rotation and
// scale (also non-uniform) move it. Ray casts find the nearest surface the ray enters within the
// maximum distance (in world units along the ray). As in the common engines, a ray that starts
// inside a sphere or box does not hit it, and a mesh is hit on the front of its triangles only
// (counter-clockwise from outside, the side drawn).
//
// A MeshCollider keeps a bounding-volume hierarchy of its mesh's triangles. When the mesh's
// version moves on it is refitted to the new vertices if the triangles are the same (the soft
// body moves the vertices every step), else built again, at the next cast.
#include <limits>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/physics/ray.h"
#include "engine/rendering/mesh.h"

namespace Engine {

struct RaycastHit;
class TriangleBvh;

class Collider : public Behaviour {
  public:
    // False, leaving `hit` as it is, when the ray misses within maxDistance or the collider is
    // disabled or its object inactive.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity());

    // The enabled colliders of active objects, in order of enabling.
    static std::vector<Ref<Collider>> AllEnabled();

  protected:
    Collider() = default;
    Collider(const Collider&) = default;

    // In local space: the ray's direction is not unit length; distances are in multiples of it.
    struct LocalHit {
        float t = 0;
        Vector3 normal;
        int triangle = -1;
        Vector3 barycentric;
        Vector2 uv;
    };
    virtual bool LocalRaycast(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) = 0;

    void OnEnable() override;
    void OnDisable() override;
};

struct RaycastHit {
    Vector3 point;
    // The surface's normal in world space: for a mesh the hit triangle's face normal.
    Vector3 normal;
    float distance = 0;
    // Mesh hits only, else -1 and zeros: the triangle (a third of the index into the mesh's
    // Triangles()), the weights of its three corners at the point and the interpolated first UV.
    int triangleIndex = -1;
    Vector3 barycentricCoordinate;
    Vector2 textureCoord;
    Ref<Engine::Collider> collider;

    // The hit collider's transform; throws when there is no collider.
    Engine::Transform& Transform() const;
};

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
  public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    Vector3 Center() const noexcept { return _center; }
    void SetCenter(Vector3 center) noexcept { _center = center; }
    float Radius() const noexcept { return _radius; }
    void SetRadius(float radius) noexcept { _radius = radius; }

  protected:
    bool LocalRaycast(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) override;

  private:
    Vector3 _center;
    float _radius = 0.5f;
};

class BoxCollider final : public Cloneable<BoxCollider, Collider> {
  public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    Vector3 Center() const noexcept { return _center; }
    void SetCenter(Vector3 center) noexcept { _center = center; }
    Vector3 Size() const noexcept { return _size; }
    void SetSize(Vector3 size) noexcept { _size = size; }

  protected:
    bool LocalRaycast(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) override;

  private:
    Vector3 _center;
    Vector3 _size = Vector3::One();
};

class MeshCollider final : public Cloneable<MeshCollider, Collider> {
  public:
    MeshCollider();
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;

    const std::shared_ptr<Mesh>& SharedMesh() const noexcept { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

  protected:
    bool LocalRaycast(Vector3 origin, Vector3 direction, float maxT, LocalHit& hit) override;

  private:
    // Builds or refits the hierarchy when the mesh changed since.
    void Refresh();

    std::shared_ptr<Mesh> _mesh;
    std::unique_ptr<TriangleBvh> _bvh;
    const Mesh* _builtMesh = nullptr;
    std::uint32_t _builtVersion = 0;
};

namespace Physics {
// Every layer but "Ignore Raycast" (layer 2).
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);
// The nearest hit among the enabled colliders of active objects on the mask's layers.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
             int layerMask = kDefaultRaycastLayers);
}  // namespace Physics

}  // namespace Engine
