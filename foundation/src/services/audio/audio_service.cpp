#include "foundation/services/audio/audio_service.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/exceptions.h"
#include "engine/log.h"

namespace Services::Audio {

AudioService::AudioService(std::shared_ptr<Engine::Audio::AudioMixer> masterMixer)
    : _masterMixer(std::move(masterMixer)) {
    if (!_masterMixer) throw System::ArgumentNullException("AudioService needs the master mixer");
}

void AudioService::SetMusicLevel(float level) {
    SetLevel(kMusicVolMixerParam, level);
}

void AudioService::SetSFXLevel(float level) {
    SetLevel(kSFXVolMixerParam, level);
}

float AudioService::ToDecibels(float level) {
    // NaN would pass the clamp; it counts as silence.
    float clamped = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
    return LOWER_SOUND_LEVEL + clamped * (HIGHER_SOUND_LEVEL - LOWER_SOUND_LEVEL);
}

void AudioService::SetLevel(std::string_view parameter, float level) {
    // A mixer authored without the parameter costs that sound its switch, not the start-up.
    if (!_masterMixer->SetFloat(parameter, ToDecibels(level)))
        Engine::Debug::LogWarning("Mixer \"" + _masterMixer->Name() + "\" does not expose \"" +
                                  std::string(parameter) + "\"");
}

}  // namespace Services::Audio
