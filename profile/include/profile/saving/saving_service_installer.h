#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::SavingService {

// Binds SavingService to its interfaces and itself, one instance made when the container starts.
// Needs the signal bus with AppStateChangeSignal declared. Not part of the app's composition (the
// profile store keeps the packages there).
class SavingServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::SavingService
