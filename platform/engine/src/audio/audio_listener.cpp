/*
 * Keeps the volume and pause flag that the audio engine reads for each chunk, shared by all
 * listeners, and counts the enabled ones to warn of more than one.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace Engine {

namespace {
// Main thread only, like everything of the engine's objects.
float volume = 1.0f;
bool paused = false;
int enabledCount = 0;
}  // namespace

float AudioListener::Volume() noexcept {
    return volume;
}

void AudioListener::SetVolume(float value) {
    // NaN is handled apart because clamp would let it through, and it would then spread to every
    // mixed sample.
    volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

bool AudioListener::Pause() noexcept {
    return paused;
}

void AudioListener::SetPause(bool pause) noexcept {
    paused = pause;
}

int AudioListener::EnabledCount() noexcept {
    return enabledCount;
}

void AudioListener::OnEnable() {
    if (++enabledCount > 1)
        Debug::LogWarning("[Audio] " + std::to_string(enabledCount) +
                          " audio listeners are enabled; a scene has exactly one");
}

void AudioListener::OnDisable() {
    --enabledCount;
}

}  // namespace Engine
