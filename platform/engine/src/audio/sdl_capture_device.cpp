/*
 * Records mono float samples through SDL and lists the recording devices. SDL's audio thread runs
 * the callback, which hands each block to the sink given to Start, or drops it when there is none.
 * Start sets the sink before recording runs, and Stop clears it under the device lock, so the sink
 * must live until Stop returns and may go after that.
 */
#include <atomic>

#include "audio/sdl_audio_subsystem.h"
#include "engine/audio/microphone.h"

namespace Engine::Audio {

namespace {

class SdlCaptureDevice final : public ICaptureDevice {
  public:
    SdlCaptureDevice(const std::string& name, int frequency) : _name(name.empty() ? "default" : name) {
        SDL_AudioSpec want{};
        want.freq = frequency;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &SdlCaptureDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // A null name asks SDL for its default device, and the 1 selects recording. No format
        // changes are allowed, so SDL converts and the callback can rely on mono floats.
        _device = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 1, &want, &have, 0);
        if (_device == 0) FailWithSdlError("SDL cannot open the microphone \"" + _name + "\"");
        _rate = have.freq;
    }
    ~SdlCaptureDevice() override {
        // Stop needs no earlier Start and may be repeated, so this also suits a device its owner
        // has already stopped.
        Stop();
        SDL_CloseAudioDevice(_device);
    }

    int SampleRate() const override { return _rate; }
    std::string Name() const override { return _name; }
    void Start(CaptureSink& sink) override {
        SDL_LockAudioDevice(_device);
        _sink = &sink;
        SDL_UnlockAudioDevice(_device);
        SDL_PauseAudioDevice(_device, 0);
    }
    void Stop() override {
        SDL_PauseAudioDevice(_device, 1);
        // The lock waits for a callback under way.
        SDL_LockAudioDevice(_device);
        _sink = nullptr;
        SDL_UnlockAudioDevice(_device);
    }

  private:
    static void Callback(void* self, Uint8* stream, int length) {
        auto* device = static_cast<SdlCaptureDevice*>(self);
        // Loaded once, so that the pointer tested is the pointer used.
        if (CaptureSink* sink = device->_sink.load(std::memory_order_acquire))
            sink->Push(std::span<const float>(reinterpret_cast<const float*>(stream),
                                              static_cast<std::size_t>(length) / sizeof(float)));
    }

    SdlAudioSubsystem _subsystem;
    std::string _name;
    int _rate = 0;
    SDL_AudioDeviceID _device = 0;
    std::atomic<CaptureSink*> _sink{nullptr};
};

}  // namespace

std::unique_ptr<ICaptureDevice> OpenSdlCaptureDevice(const std::string& deviceName, int frequency) {
    return std::make_unique<SdlCaptureDevice>(deviceName, frequency);
}

std::vector<std::string> SdlCaptureDeviceNames() {
    SdlAudioSubsystem subsystem;
    std::vector<std::string> names;
    // SDL may answer -1 when it cannot tell the number; the loop then does not run and the list
    // stays empty.
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    return names;
}

}  // namespace Engine::Audio
