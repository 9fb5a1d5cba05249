#pragma once
// Mixes every playing audio source into the output device on the main thread, first thing in
// each frame, for as many sample frames as the device asks: so clip readers and decoders never run
// on another thread. One engine at a time is current; sources are mixed by the current one. A
// source whose clip reader throws is stopped, with the exception in the log.
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/player_loop.h"

namespace Engine::Audio {

class AudioEngine {
  public:
    // In the input phase, before everything else of the frame.
    static constexpr int kMixOrder = -100000;
    // Sample frames mixed in one pass.
    static constexpr int kChunkFrames = 512;

    AudioEngine(PlayerLoop& loop, std::unique_ptr<IAudioOutputDevice> device);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    static AudioEngine* Current() noexcept;

    IAudioOutputDevice& Device() const noexcept { return *_device; }
    int SampleRate() const { return _device->SampleRate(); }
    int Channels() const { return _device->Channels(); }

    // Mixes `frames` sample frames of every playing source and writes them to the device.
    void Mix(int frames);

  private:
    void MixChunk(int frames);

    PlayerLoop& _loop;
    std::unique_ptr<IAudioOutputDevice> _device;
    PlayerLoop::SystemId _system = 0;
    std::vector<float> _bus;
};

// The SDL2 output when it opens, else the null device after one warning naming the cause.
std::unique_ptr<IAudioOutputDevice> OpenAudioOutputOrNull();

}  // namespace Engine::Audio
