#pragma once
// The scene installer of CustomizationHidingManager: one, made as soon as the container is built.
#include "di/installer.h"
#include "engine/objects/component.h"

namespace Game::Mooble::View::Customization::Utils {

class CustomizationHidingInstaller final : public Engine::Behaviour, public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Game::Mooble::View::Customization::Utils
