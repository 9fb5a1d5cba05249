#pragma once
// Binds the event-collection client (Trovix) over the bound service SDK, with the collector
// address of the deployment settings ("collectorUrl"), and the analytics hub's module that
// feeds it (as ITrovixAnalyticsModule, which the analytics facade starts).
#include "di/container.h"
#include "di/installer.h"

namespace QuilloSdk::Trovix {

class TrovixInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace QuilloSdk::Trovix
