#pragma once
// Binds the analytics hub (Zorbin::Analytics::IAnalyticsHub and Analytics, one instance) with the
// JSON-lines file sink as its initial module, writing "analytics.jsonl" in the data folder of
// the bound Engine::AppPaths. The sink is registered when the hub initialises, that is when
// the analytics facade starts; a file that cannot be opened is logged and the hub goes on
// without it.
#include "di/container.h"
#include "di/installer.h"

namespace Zorbin::Analytics {

class AnalyticsHubInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Zorbin::Analytics
