#pragma once
// Where mixed sound goes. The engine asks the device each frame how many sample frames to mix and
// hands them over, interleaved by channel; the device never calls back into the engine.
//   - The SDL2 device keeps a ring a few frames of sound ahead of the loudspeaker; its audio thread
//     only copies out of that ring (silence when the ring runs dry).
//   - The null device, for tests and headless runs, takes exactly the frames that the loop's clock
//     has passed since it was first asked, and keeps the latest of them for tests to read.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/exceptions.h"

namespace Engine::Audio {

class AudioUnavailableException : public System::Exception {
  public:
    using System::Exception::Exception;
};

class IAudioOutputDevice {
  public:
    virtual ~IAudioOutputDevice() = default;
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;
    virtual std::string Description() const = 0;
    // Sample frames to mix now; `loopTime` is the loop's unscaled time in seconds.
    virtual int FramesWanted(double loopTime) = 0;
    // Frames mixed, Channels() samples each.
    virtual void Write(std::span<const float> samples) = 0;
};

class NullAudioDevice final : public IAudioOutputDevice {
  public:
    explicit NullAudioDevice(int sampleRate = 48000, int channels = 2);

    int SampleRate() const override { return _rate; }
    int Channels() const override { return _channels; }
    std::string Description() const override;
    int FramesWanted(double loopTime) override;
    void Write(std::span<const float> samples) override;

    std::int64_t FramesWritten() const noexcept { return _framesWritten; }
    // The last frames written (up to one second), oldest first, interleaved.
    std::vector<float> RecentOutput() const;

  private:
    int _rate;
    int _channels;
    bool _started = false;
    double _origin = 0;
    std::int64_t _framesWanted = 0;
    std::int64_t _framesWritten = 0;
    std::vector<float> _recent;
    std::size_t _recentNext = 0;
};

// The default output device through SDL2's audio subsystem, float samples at `sampleRate` with
// `channels` (SDL converts to what the hardware takes), mixed `leadSeconds` ahead. Throws
// AudioUnavailableException with SDL's reason.
std::unique_ptr<IAudioOutputDevice> OpenSdlAudioDevice(int sampleRate = 48000, int channels = 2,
                                                       double leadSeconds = 0.05);

}  // namespace Engine::Audio
