#pragma once
#include "di/container.h"
#include "di/installer.h"

namespace Services::Permissions {

// Binds PermissionService to its interfaces and itself, one instance made on first use, over the
// bound Sdk::Permissions::IPermissionPlatform; when none is bound, over the desktop platform with
// the app's preferences store and the prompt policy of the deployment settings (when bound).
class PermissionServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Permissions
