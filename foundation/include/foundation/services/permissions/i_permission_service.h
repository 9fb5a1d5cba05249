#pragma once
#include "async/task.h"
#include "foundation/services/permissions/permission_type.h"

namespace Services::Permissions {

class IPermissionService {
  public:
    virtual ~IPermissionService() = default;

    // Whether the platform permission is held; false for a type outside the two. Asks nothing.
    virtual bool GetPermissionStatus(PermissionType permissionType) = 0;
    // Asks the user (and from the third time on, or after don't-ask-again, opens the app's
    // settings page as well); the answer. False at once for a type outside the two.
    virtual Async::Task<bool> TryGetPermission(PermissionType permissionType) = 0;
};

}  // namespace Services::Permissions
