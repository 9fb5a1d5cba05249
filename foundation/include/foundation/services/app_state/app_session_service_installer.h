#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::AppState {

// Binds AppSessionService to its interfaces and itself, one instance made on first use. Its
// Bootstrap listens to signals that AppStateServiceInstaller declares.
class AppSessionServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::AppState
