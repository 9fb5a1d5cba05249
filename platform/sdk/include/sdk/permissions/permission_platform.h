#pragma once
// The platform's runtime permissions, by platform name ("android.permission.RECORD_AUDIO").
#include <memory>
#include <string>

#include "sdk/permissions/permission_callbacks.h"

namespace Sdk::Permissions {

class IPermissionPlatform {
  public:
    virtual ~IPermissionPlatform() = default;

    virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
    // Shows the system request; the answer comes later through `callbacks`, which the platform
    // keeps until then.
    virtual void RequestUserPermission(const std::string& permission,
                                       std::shared_ptr<PermissionCallbacks> callbacks) = 0;
    // Opens the app's page in the system settings.
    virtual void OpenAppSettings() = 0;
};

}  // namespace Sdk::Permissions
