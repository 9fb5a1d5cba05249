/*
 * Plays haptics through the platform only while vibration is available; otherwise Vibrate drops
 * the request without a word. The haptics object is required at construction. The installer for
 * the service sits here too.
 */
#include "foundation/services/vibration/vibration_service.h"

#include "di/container.h"
#include "engine/exceptions.h"
#include "foundation/services/vibration/vibration_service_installer.h"

namespace Services::Vibration {

VibrationService::VibrationService(std::shared_ptr<Sdk::IHaptics> haptics) : _haptics(std::move(haptics)) {
    if (!_haptics) throw System::ArgumentNullException("VibrationService needs the platform haptics");
}

void VibrationService::Vibrate(Sdk::HapticType hapticType) {
    if (_isAvailable) _haptics->Play(hapticType);
}

void VibrationServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<VibrationService>().AsSingle();
}

}  // namespace Services::Vibration
