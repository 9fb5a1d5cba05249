#pragma once
// Turns levels into the master mixer's exposed volumes: level 0..1 (clamped) maps linearly onto
// -80..0 dB.
#include <memory>
#include <string_view>

#include "di/injection.h"
#include "engine/audio/mixer.h"
#include "foundation/services/audio/i_audio_service.h"

namespace Services::Audio {

class AudioService final : public IAudioService {
  public:
    using Interfaces = Di::Interfaces<IAudioService>;
    using Inject = Di::Args<Engine::Audio::AudioMixer>;

    static constexpr std::string_view kMusicVolMixerParam = "musicVol";
    static constexpr std::string_view kSFXVolMixerParam = "sfxVol";
    static constexpr float LOWER_SOUND_LEVEL = -80.0f;
    static constexpr float HIGHER_SOUND_LEVEL = 0.0f;

    explicit AudioService(std::shared_ptr<Engine::Audio::AudioMixer> masterMixer);

    void SetMusicLevel(float level) override;
    void SetSFXLevel(float level) override;

    // The decibels of a level.
    static float ToDecibels(float level);

  private:
    void SetLevel(std::string_view parameter, float level);

    std::shared_ptr<Engine::Audio::AudioMixer> _masterMixer;
};

}  // namespace Services::Audio
