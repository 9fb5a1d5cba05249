#pragma once
// The scene's user target (UserTargetInstaller) and its squish add-on (SquishingUserTargetInstaller,
// after the squishing and user-target installers).
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"

namespace Game::Squishing {

class UserTargetInstaller final : public Engine::Behaviour, public Di::Installer {
  public:
    // Scene fields.
    Engine::Ref<Engine::Transform> _targetTransform;
    float _targetSpeed = 5;

    void InstallBindings(Di::Container& container) override;
};

class SquishingUserTargetInstaller final : public Engine::Behaviour, public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Game::Squishing
