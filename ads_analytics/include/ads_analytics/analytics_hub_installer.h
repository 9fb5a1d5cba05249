#pragma once
// Binds the analytics hub (Zorbin::Analytics::IAnalyticsHub and Analytics, one instance), the
// attribution and app-analytics modules (as the interfaces the analytics facade starts) and the
// desktop forms of their SDKs, which write "attribution.jsonl" and "app_analytics.jsonl" in the
// data folder of the bound Engine::AppPaths. A file that cannot be opened is logged and that
// module is left out. The event-collection module comes with QuilloSdk::Trovix::TrovixInstaller.
#include "di/container.h"
#include "di/installer.h"

namespace Zorbin::Analytics {

class AnalyticsHubInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Zorbin::Analytics
