/*
 * Reports whether the camera or microphone permission is held, and asks the user for it, over one
 * injected platform. A status query never prompts; only requests bring the requester into being.
 */
#pragma once
#include <memory>

#include "di/injection.h"
#include "foundation/services/permissions/android_permission_requester.h"
#include "foundation/services/permissions/i_permission_service.h"
#include "sdk/permissions/permission_platform.h"

namespace Services::Permissions {

class PermissionService final : public IPermissionService {
  public:
    using Interfaces = Di::Interfaces<IPermissionService>;
    using Inject = Di::Args<Sdk::Permissions::IPermissionPlatform>;

    explicit PermissionService(std::shared_ptr<Sdk::Permissions::IPermissionPlatform> platform);

    bool GetPermissionStatus(PermissionType permissionType) override;
    Async::Task<bool> TryGetPermission(PermissionType permissionType) override;

    // Null until the first request.
    const std::shared_ptr<AndroidPermissionRequester>& Requester() const noexcept {
        return _permissionRequester;
    }

  private:
    std::shared_ptr<Sdk::Permissions::IPermissionPlatform> _platform;
    // Holds the per-run request counts and the open waits, so replacing it would restart the tries
    // at zero and let a concurrent request ask twice.
    std::shared_ptr<AndroidPermissionRequester> _permissionRequester;
};

}  // namespace Services::Permissions
