/*
 * Routes a permission answer to the event that matches it. Subscribers receive just the
 * permission's name, since the event they joined already tells the answer.
 */
#include "sdk/permissions/permission_callbacks.h"

namespace Sdk::Permissions {

const char* ToString(PermissionAnswer answer) {
    switch (answer) {
        case PermissionAnswer::Granted:
            return "Granted";
        case PermissionAnswer::Denied:
            return "Denied";
        case PermissionAnswer::DeniedAndDontAskAgain:
            return "DeniedAndDontAskAgain";
    }
    return "Unknown";
}

void PermissionCallbacks::Raise(const std::string& permission, PermissionAnswer answer) const {
    // A value that matches no case raises nothing, so whoever waits on these events would hear no
    // answer.
    switch (answer) {
        case PermissionAnswer::Granted:
            _granted.Invoke(permission);
            break;
        case PermissionAnswer::Denied:
            _denied.Invoke(permission);
            break;
        case PermissionAnswer::DeniedAndDontAskAgain:
            _deniedForGood.Invoke(permission);
            break;
    }
}

}  // namespace Sdk::Permissions
