#pragma once
// MP3 decoding with mpg123 in feed mode: bytes wait in a queue that the decoder takes from as it
// needs them. A stream that turns out cut off inside a frame once the input has ended, or that
// never held an MP3 frame, ends in the failed state with the reason, as does any decoder error.
//
//     Media::Mp3StreamDecoder decoder;
//     decoder.Feed(bodyChunk);              // as the body arrives
//     std::size_t got = decoder.Read(block);  // interleaved floats, 0 when it needs more bytes
//     if (decoder.State() == Media::DecoderState::Ended) ...
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "media/i_audio_stream_decoder.h"

namespace Media {

class Mp3StreamDecoder final : public IAudioStreamDecoder {
  public:
    using DecoderState = Media::DecoderState;

    Mp3StreamDecoder();
    ~Mp3StreamDecoder() override;
    Mp3StreamDecoder(const Mp3StreamDecoder&) = delete;
    Mp3StreamDecoder& operator=(const Mp3StreamDecoder&) = delete;

    void Feed(std::span<const std::uint8_t> bytes) override;
    void EndOfInput() override;
    std::size_t Read(std::span<float> out) override;

    DecoderState State() const noexcept override { return _state; }
    const std::string& Error() const noexcept override { return _error; }
    bool FormatKnown() const noexcept override { return _channels > 0; }
    int Channels() const noexcept override { return _channels; }
    int SampleRate() const noexcept override { return _rate; }
    // Queued bytes that the decoder has not taken yet.
    std::size_t QueuedBytes() const noexcept { return _queue.size() - _queueStart; }

  private:
    struct Handle;
    void Fail(std::string reason);
    // Hands the decoder the next piece of the queue; false when the queue is empty.
    bool FeedDecoder();
    void Finish();

    std::unique_ptr<Handle> _handle;
    std::vector<std::uint8_t> _queue;
    std::size_t _queueStart = 0;
    bool _inputEnded = false;
    bool _decodedAny = false;
    DecoderState _state = DecoderState::Running;
    std::string _error;
    int _channels = 0;
    int _rate = 0;
};

}  // namespace Media
