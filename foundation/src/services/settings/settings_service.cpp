/*
 * Keeps the vibration, music and SFX switches and passes them on to the services they control.
 * Each setter applies the switch first and stores it second, so a service call that throws leaves
 * the stored flag as it was. Bootstrap runs each current status through its setter to bring the
 * vibration and audio services in line. The installer for the service sits here too.
 */
#include "foundation/services/settings/settings_service.h"

#include <string>

#include "engine/exceptions.h"
#include "foundation/services/settings/settings_service_installer.h"

namespace Services::Settings {

SettingsService::SettingsService(std::shared_ptr<Vibration::IVibrationService> vibrationService,
                                 std::shared_ptr<Audio::IAudioService> audioService)
    : _flags(std::string(kSettingsFlags)),
      _vibrationService(std::move(vibrationService)),
      _audioService(std::move(audioService)) {
    if (!_vibrationService)
        throw System::ArgumentNullException("SettingsService needs the vibration service");
    if (!_audioService) throw System::ArgumentNullException("SettingsService needs the audio service");
}

void SettingsService::Bootstrap() {
    // Goes through the setter, so the status is both applied to the service and written back to
    // the flags.
    SetVibrationStatus(GetVibrationStatus());
    SetMusicStatus(GetMusicStatus());
    SetSFXStatus(GetSFXStatus());
}

void SettingsService::SetVibrationStatus(bool isEnabled) {
    _vibrationService->SetVibrationAvailability(isEnabled);
    _flags.Set(kVibrationFlag, isEnabled);
}

void SettingsService::SetMusicStatus(bool isEnabled) {
    _audioService->SetMusicLevel(Level(isEnabled));
    _flags.Set(kMusicFlag, isEnabled);
}

void SettingsService::SetSFXStatus(bool isEnabled) {
    _audioService->SetSFXLevel(Level(isEnabled));
    _flags.Set(kSFXFlag, isEnabled);
}

void SettingsServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesTo<SettingsService>().AsSingle().NonLazy();
}

}  // namespace Services::Settings
