#pragma once
// SDL's audio subsystem, open for as long as one of these lives (SDL counts the openings).
#include <SDL2/SDL.h>

#include <string>

#include "engine/audio/audio_device.h"

namespace Engine::Audio {

[[noreturn]] inline void FailWithSdlError(const std::string& what) {
    throw AudioUnavailableException(what + " (" + SDL_GetError() + ")");
}

struct SdlAudioSubsystem {
    SdlAudioSubsystem() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) FailWithSdlError("SDL has no audio");
    }
    ~SdlAudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
    SdlAudioSubsystem(const SdlAudioSubsystem&) = delete;
    SdlAudioSubsystem& operator=(const SdlAudioSubsystem&) = delete;
};

}  // namespace Engine::Audio
