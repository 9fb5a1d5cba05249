#pragma once
// Sound as PCM floats (-1..1), interleaved by channel, at the clip's own rate; sources resample it
// to the device's rate. A clip either holds its samples or is streamed: a streamed clip asks its
// reader for the next block of samples whenever playback passes into it (on the main thread, while
// mixing), and tells its position callback where reading goes on after a jump (a loop, a seek).
//
//     auto clip = Engine::AudioClip::Create("Response", 60 * 22050, 1, 22050, true,
//                                           [&](std::span<float> block) { FillFromDecoder(block); });
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
  public:
    // Receives a block of interleaved samples to fill; what it leaves untouched is silence.
    using PCMReaderCallback = std::function<void(std::span<float> data)>;
    // The sample frame at which the next read of a streamed clip starts.
    using PCMSetPositionCallback = std::function<void(int position)>;

    // Sample frames a streamed clip's reader fills per call.
    static constexpr int kStreamBlockFrames = 1024;
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxFrequency = 384000;

    // `lengthSamples` counts sample frames. A clip that is not streamed but has a reader is filled
    // by it at once. Throws System::ArgumentException for a length, channel count or rate out of
    // range.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool stream, PCMReaderCallback pcmReader = nullptr,
                                             PCMSetPositionCallback pcmSetPosition = nullptr);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Sample frames.
    int Samples() const noexcept { return _frames; }
    int Channels() const noexcept { return _channels; }
    int Frequency() const noexcept { return _frequency; }
    // Seconds.
    float Length() const noexcept { return static_cast<float>(_frames) / static_cast<float>(_frequency); }
    bool IsStreamed() const noexcept { return static_cast<bool>(_reader); }
    // Samples are always in memory (or come from the reader): nothing to load.
    bool LoadAudioData() const noexcept { return true; }

    // Copies interleaved samples in or out from frame `offsetSamples`, wrapping around the end as
    // the engine's clips do. False for a streamed clip or an offset out of range.
    bool SetData(std::span<const float> data, int offsetSamples);
    bool GetData(std::span<float> data, int offsetSamples) const;

    // Frames [first, first + count) into `out` (count × Channels() samples): past the end they
    // wrap to the start when `loop`, else they are silence. A streamed clip reads through its
    // reader, keeping the current block, so overlapping reads cost nothing more.
    void ReadFrames(std::int64_t first, int count, bool loop, float* out);

  private:
    AudioClip(std::string name, int frames, int channels, int frequency);
    void ReadStream(std::int64_t first, int count, float* out);
    void Reposition(std::int64_t frame);

    std::string _name;
    int _frames;
    int _channels;
    int _frequency;
    std::vector<float> _data;
    PCMReaderCallback _reader;
    PCMSetPositionCallback _setPosition;
    // A streamed clip's frames [_windowStart, _windowStart + _window.size() / channels).
    std::vector<float> _window;
    std::int64_t _windowStart = 0;
    std::vector<float> _block;
};

}  // namespace Engine
