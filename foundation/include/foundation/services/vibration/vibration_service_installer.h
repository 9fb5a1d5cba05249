#pragma once
// Binds VibrationService as a single instance to its interfaces and itself. The container must
// offer the platform's Sdk::IHaptics (the composition root binds it).
#include "di/installer.h"

namespace Services::Vibration {

class VibrationServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Vibration
