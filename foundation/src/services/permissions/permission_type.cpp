/*
 * Maps permission types to Android permission names and to plain labels. A value outside the
 * listed cases, such as one cast from an integer, gives no platform name and an empty label.
 */
#include "foundation/services/permissions/permission_type.h"

namespace Services::Permissions {

std::optional<std::string_view> PlatformPermissionName(PermissionType type) {
    switch (type) {
        case PermissionType::Camera:
            return "android.permission.CAMERA";
        case PermissionType::Microphone:
            return "android.permission.RECORD_AUDIO";
    }
    return std::nullopt;
}

std::string_view PermissionTypeName(PermissionType type) {
    switch (type) {
        case PermissionType::Camera:
            return "Camera";
        case PermissionType::Microphone:
            return "Microphone";
    }
    return "";
}

}  // namespace Services::Permissions
