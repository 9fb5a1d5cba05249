/*
 * Answers whether a permission type is granted and requests it when asked, mapping the type to its
 * platform name first. A type without a name counts as not granted in both methods.
 */
#include "foundation/services/permissions/permission_service.h"

#include <string>

#include "engine/exceptions.h"

namespace Services::Permissions {

PermissionService::PermissionService(std::shared_ptr<Sdk::Permissions::IPermissionPlatform> platform)
    : _platform(std::move(platform)) {
    if (!_platform) throw System::ArgumentNullException("PermissionService needs the permission platform");
}

bool PermissionService::GetPermissionStatus(PermissionType permissionType) {
    auto name = PlatformPermissionName(permissionType);
    return name && _platform->HasUserAuthorizedPermission(std::string(*name));
}

Async::Task<bool> PermissionService::TryGetPermission(PermissionType permissionType) {
    // Made on the first request and kept, so that later requests share its pending answers and try
    // counts.
    if (!_permissionRequester) _permissionRequester = std::make_shared<AndroidPermissionRequester>(_platform);
    auto name = PlatformPermissionName(permissionType);
    if (!name) return Async::Task<bool>::FromResult(false);
    return _permissionRequester->GrantPermission(std::string(*name));
}

}  // namespace Services::Permissions
