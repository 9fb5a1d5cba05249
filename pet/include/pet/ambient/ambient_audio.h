#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"

namespace Game::Sounds::Ambient {

// One clip of the room's ambience and the volume it fades in to.
struct AmbientAudio {
    std::shared_ptr<Engine::AudioClip> audioClip;
    float volume = 1.0f;
};

}  // namespace Game::Sounds::Ambient
