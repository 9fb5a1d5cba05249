#pragma once
// Finds the vertices under a touch ray on the body's collider, and where the ray crosses the drag
// plane: the plane facing along the body's forward axis at `planeDistance` in front of it, fixed
// when the container initialises.
#include <memory>
#include <vector>

#include "di/injection.h"
#include "di/lifecycle.h"
#include "engine/math/vector3.h"
#include "engine/objects/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/ray.h"
#include "pet/squish/bubble_gum_instance.h"

namespace Game::Squishing {

class ManualSquishingRaycaster final : public Di::IInitializable {
  public:
    ManualSquishingRaycaster(std::shared_ptr<BubbleGumInstance> instance, float planeDistance,
                             int dragAreaSize);

    void Initialize() override;

    // The touched vertex with `dragAreaSize` rings of neighbours, and the hit point (world space);
    // false on a miss or on a vertex that cannot be grabbed.
    bool RaycastVertices(const Engine::Ray& ray, std::vector<int>& vertices, Engine::Vector3& hitPoint) const;
    // Where the ray's line crosses the drag plane (behind the origin too); the origin when the ray
    // runs along the plane. World space.
    Engine::Vector3 RaycastPlane(const Engine::Ray& ray) const;

  private:
    struct Plane {
        Engine::Vector3 normal;
        float distance = 0;
    };

    std::shared_ptr<BubbleGumInstance> _bubbleGumInstance;
    Engine::Ref<UpdateableMesh> _updateableMesh;
    Engine::Ref<Engine::MeshCollider> _raycastCollider;
    float _planeDistance;
    int _dragAreaSize;
    Plane _raycastPlane;
};

}  // namespace Game::Squishing
