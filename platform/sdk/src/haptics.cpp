/*
 * Writes haptic requests to the log: Play drops None and logs the name of any other type.
 */
#include "sdk/haptics.h"

#include <string>

#include "engine/log.h"

namespace Sdk {

std::string_view HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "Selection";
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
        case HapticType::RigidImpact:
            return "RigidImpact";
        case HapticType::SoftImpact:
            return "SoftImpact";
        case HapticType::None:
            return "None";
    }
    // A value that matches no case, such as a number cast to the enum, ends here. With no default
    // in the switch, compilers can warn about an enumerator that was left out.
    return "Unknown";
}

void DesktopHaptics::Play(HapticType type) {
    if (type == HapticType::None) return;
    Engine::Debug::Log("[Haptics] " + std::string(HapticTypeName(type)));
}

}  // namespace Sdk
