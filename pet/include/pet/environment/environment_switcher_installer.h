#pragma once
// Binds the pet scene's room switcher, made at once (so the scene starts in the default room) in
// a sub-container that holds the rooms and the default one.
#include <vector>

#include "di/installer.h"
#include "engine/objects/component.h"
#include "pet/environment/environment.h"

namespace Game::Environment {

class EnvironmentSwitcherInstaller : public Engine::Behaviour, public Di::Installer {
  public:
    EnvironmentSwitcherInstaller(std::vector<EnvironmentEntry> environments, Environment defaultEnvironment)
        : _environments(std::move(environments)), _defaultEnvironment(defaultEnvironment) {}

    void InstallBindings(Di::Container& container) override;

  private:
    std::vector<EnvironmentEntry> _environments;
    Environment _defaultEnvironment;
};

}  // namespace Game::Environment
