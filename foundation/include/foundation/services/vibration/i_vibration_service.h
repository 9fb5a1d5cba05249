#pragma once
// Haptic feedback behind the user's vibration setting.
#include "sdk/haptics.h"

namespace Services::Vibration {

class IVibrationService {
  public:
    virtual ~IVibrationService() = default;
    virtual bool IsAvailable() const = 0;
    // Plays the haptic pattern while vibration is available; otherwise nothing.
    virtual void Vibrate(Sdk::HapticType hapticType) = 0;
    // The settings service passes the stored vibration setting at its start and on every change.
    virtual void SetVibrationAvailability(bool isAvailable) = 0;
};

}  // namespace Services::Vibration
