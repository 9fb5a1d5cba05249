/*
 * Plays samples through SDL's default output. The caller writes into a ring, and SDL's audio
 * thread empties it in the callback. FramesWanted asks for just enough to bring the ring back to
 * its lead, which makes the lead the trade between delay and the risk of gaps.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/sdl_audio_subsystem.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_ring.h"

namespace Engine::Audio {

namespace {

class SdlAudioDevice final : public IAudioOutputDevice {
  public:
    // Lead and ring are counted in samples, not frames. A lead of 0.0625 s at 48000 Hz in stereo
    // is 6000 samples; the ring takes the larger of four leads, 24000, and half a second, 48000.
    SdlAudioDevice(int sampleRate, int channels, double leadSeconds)
        : _channels(channels),
          _lead(static_cast<std::size_t>(std::ceil(leadSeconds * sampleRate)) * channels),
          _ring(std::max<std::size_t>(_lead * 4, static_cast<std::size_t>(sampleRate) * channels / 2)) {
        SDL_AudioSpec want{};
        want.freq = sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = 1024;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts to what the hardware takes: the ring's format stays ours.
        _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (_device == 0) FailWithSdlError("SDL cannot open the default audio output");
        _rate = have.freq;
        _driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
        // SDL opens a device paused, so the callback starts only from here, with the ring already
        // built.
        SDL_PauseAudioDevice(_device, 0);
    }

    ~SdlAudioDevice() override { SDL_CloseAudioDevice(_device); }

    int SampleRate() const override { return _rate; }
    int Channels() const override { return _channels; }
    std::string Description() const override {
        return "SDL2 audio (" + _driver + ", " + std::to_string(_rate) + " Hz, " + std::to_string(_channels) +
               " channels)";
    }

    // The time is ignored, since playback itself drains the ring. With a lead of 6000 and 5000
    // samples queued, stereo asks for 500 frames.
    int FramesWanted(double) override {
        const std::size_t fill = _ring.Size();
        return fill >= _lead ? 0 : static_cast<int>((_lead - fill) / _channels);
    }

    void Write(std::span<const float> samples) override { _ring.Write(samples); }

  private:
    // On SDL's audio thread: copy only.
    static void Callback(void* self, Uint8* stream, int length) {
        auto* device = static_cast<SdlAudioDevice*>(self);
        std::span<float> out(reinterpret_cast<float*>(stream),
                             static_cast<std::size_t>(length) / sizeof(float));
        const std::size_t got = device->_ring.Read(out);
        // SDL plays the whole buffer, so whatever the ring could not supply must become silence.
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), 0.0f);
    }

    // Declared first so that the subsystem is open before the constructor opens the device, and is
    // released after the device is closed.
    SdlAudioSubsystem _subsystem;
    int _rate = 0;
    int _channels;
    std::size_t _lead;
    AudioRing _ring;
    SDL_AudioDeviceID _device = 0;
    std::string _driver;
};

}  // namespace

std::unique_ptr<IAudioOutputDevice> OpenSdlAudioDevice(int sampleRate, int channels, double leadSeconds) {
    return std::make_unique<SdlAudioDevice>(sampleRate, channels, leadSeconds);
}

}  // namespace Engine::Audio
