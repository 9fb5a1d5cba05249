#pragma once
#include <optional>
#include <string_view>

namespace Services::Permissions {

enum class PermissionType { Camera = 0, Microphone = 1 };

// The platform permission name of a type: "android.permission.CAMERA",
// "android.permission.RECORD_AUDIO"; none for any other value.
std::optional<std::string_view> PlatformPermissionName(PermissionType type);
// "Camera" or "Microphone"; "" for any other value.
std::string_view PermissionTypeName(PermissionType type);

}  // namespace Services::Permissions
