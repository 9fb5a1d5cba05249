#pragma once
#include "async/task.h"

namespace Game::Sounds::Ambient {

// The room's ambience as other flows pause and resume it (the chat, the dance, the pet's first
// appearance).
class IAmbientSoundController {
  public:
    virtual ~IAmbientSoundController() = default;

    // Resumes the paused clip, or starts the current one, fading in over `fadeDuration` seconds.
    virtual void PlayAmbient(float fadeDuration) = 0;
    // Fades out and pauses; completes when the fade ends or a play stops it.
    virtual Async::Task<> PauseAmbient(float fadeDuration) = 0;
    // Fades out, stops and ends the sequence of clips.
    virtual Async::Task<> DisableAmbient(float fadeDuration) = 0;
};

}  // namespace Game::Sounds::Ambient
