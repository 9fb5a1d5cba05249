#pragma once
// The game services of the pet's subsystems and the game start-up, in their fixed order.
#include "di/installer.h"

namespace App {

class GameServicesInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace App
