#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::Settings {

// Binds SettingsService to its interfaces, one instance made when the container starts.
class SettingsServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Settings
