#pragma once
// Haptic feedback of the phone: short patterns of a kind. The desktop form writes each one to the
// engine console ("[Haptics] LightImpact"); tests use RecordingHaptics (sdk/testing).
#include <string_view>

namespace Sdk {

enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

// The name of the kind, as written above; "Unknown" outside the enumeration.
std::string_view HapticTypeName(HapticType type);

class IHaptics {
  public:
    virtual ~IHaptics() = default;
    // Plays the pattern; None plays nothing.
    virtual void Play(HapticType type) = 0;
};

class DesktopHaptics final : public IHaptics {
  public:
    void Play(HapticType type) override;
};

}  // namespace Sdk
