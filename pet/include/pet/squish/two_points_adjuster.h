#pragma once
// Keeps an object midway between how two transforms moved from where they were at wake-up, and
// turns it, about the chosen axis of its own, by the angle the line between them turned.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"

namespace Game::Squishing {

class TwoPointsAdjuster final : public Engine::Behaviour {
  public:
    enum class Direction { Up = 0, MinusUp = 1, Forward = 2, MinusForward = 3, Right = 4, MinusRight = 5 };

    // Scene fields.
    Direction _adjustPlaneNormalDirection = Direction::Up;
    Engine::Ref<Engine::Transform> _transform0, _transform1;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    Engine::Vector3 PlaneDirection() const;

    Engine::Vector3 _initialPosition, _initialDirection, _initialPosition0, _initialPosition1, _forward;
    Engine::Quaternion _initialRotation;
};

}  // namespace Game::Squishing
