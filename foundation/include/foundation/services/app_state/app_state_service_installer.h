#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::AppState {

// Declares the four app-level signals with optional subscribers and binds AppStateService to its
// interfaces and itself, one instance made on first use.
class AppStateServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::AppState
