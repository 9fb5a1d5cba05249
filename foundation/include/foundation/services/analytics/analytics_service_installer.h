#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::Analytics {

// Binds AnalyticsService to IAnalyticsService and to itself, one instance. It needs
// Configs::AnalyticsConfig (ConfigsInstaller binds it) and uses the hub, the three sink modules
// and the app-analytics SDK that are bound.
class AnalyticsServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Analytics
