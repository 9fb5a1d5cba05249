#pragma once
// Unavailable until the settings say otherwise, so nothing vibrates before the stored setting has
// been applied.
#include <memory>

#include "di/injection.h"
#include "di/lifecycle.h"
#include "foundation/services/vibration/i_vibration_service.h"
#include "sdk/haptics.h"

namespace Services::Vibration {

class VibrationService final : public IVibrationService, public Di::IInitializable {
  public:
    using Inject = Di::Args<Sdk::IHaptics>;
    using Interfaces = Di::Interfaces<IVibrationService, Di::IInitializable>;

    explicit VibrationService(std::shared_ptr<Sdk::IHaptics> haptics);

    bool IsAvailable() const override { return _isAvailable; }
    void Vibrate(Sdk::HapticType hapticType) override;
    void SetVibrationAvailability(bool isAvailable) override { _isAvailable = isAvailable; }

    void Initialize() override {}

  private:
    std::shared_ptr<Sdk::IHaptics> _haptics;
    bool _isAvailable = false;
};

}  // namespace Services::Vibration
