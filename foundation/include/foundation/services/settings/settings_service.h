#pragma once
// Keeps the settings in the persistent dictionary "SETTINGS/FLAGS" and applies each one before
// storing it: vibration through the vibration service, music and sound effects as level 1 or 0
// through the audio service.
#include <memory>
#include <string_view>

#include "di/injection.h"
#include "foundation/services/audio/i_audio_service.h"
#include "foundation/services/settings/i_settings_service.h"
#include "foundation/services/vibration/i_vibration_service.h"
#include "foundation/utils/persistent/persistent_dictionaries.h"

namespace Services::Settings {

class SettingsService final : public ISettingsService {
  public:
    using Interfaces = Di::Interfaces<ISettingsService>;
    using Inject = Di::Args<Vibration::IVibrationService, Audio::IAudioService>;

    static constexpr std::string_view kSettingsFlags = "SETTINGS/FLAGS";
    static constexpr std::string_view kVibrationFlag = "VIBRATION";
    static constexpr std::string_view kMusicFlag = "MUSIC";
    static constexpr std::string_view kSFXFlag = "SFX";

    // Over the app's preferences store.
    SettingsService(std::shared_ptr<Vibration::IVibrationService> vibrationService,
                    std::shared_ptr<Audio::IAudioService> audioService);

    void Bootstrap() override;
    bool GetVibrationStatus() override { return Get(kVibrationFlag); }
    void SetVibrationStatus(bool isEnabled) override;
    bool GetMusicStatus() override { return Get(kMusicFlag); }
    void SetMusicStatus(bool isEnabled) override;
    bool GetSFXStatus() override { return Get(kSFXFlag); }
    void SetSFXStatus(bool isEnabled) override;

  private:
    bool Get(std::string_view flag) const { return _flags.Get(flag, true); }
    static float Level(bool isEnabled) { return isEnabled ? 1.0f : 0.0f; }

    Utils::Persistent::PersistentBoolDictionary _flags;
    std::shared_ptr<Vibration::IVibrationService> _vibrationService;
    std::shared_ptr<Audio::IAudioService> _audioService;
};

}  // namespace Services::Settings
