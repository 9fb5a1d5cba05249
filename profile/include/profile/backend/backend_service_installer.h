#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::Backend {

// Binds BackendService as one instance to IBackendService, ISavingService, ISocialService and
// itself. Binds the protected credential store in the app's data folder (Engine::AppPaths) when
// nothing binds one.
class BackendServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Backend
