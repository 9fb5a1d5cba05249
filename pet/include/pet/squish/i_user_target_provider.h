#pragma once
#include "engine/math/vector3.h"

namespace Game::Squishing {

// A source of the point the scene's target transform should move to.
class IUserTargetProvider {
  public:
    virtual ~IUserTargetProvider() = default;
    // True with a world-space point while the provider has one.
    virtual bool TryGetTarget(Engine::Vector3& targetPos) = 0;
};

}  // namespace Game::Squishing
