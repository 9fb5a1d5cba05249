#pragma once
// Binds the remote-configuration client (Varrel, as itself and as the facade's IVarrelClient) over
// the bound service SDK, at the configuration service of the deployment settings.
#include "di/container.h"
#include "di/installer.h"

namespace QuilloSdk::Varrel {

class VarrelInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace QuilloSdk::Varrel
