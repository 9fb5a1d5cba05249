#pragma once
// MP3 decoding from a stream of bytes that is still arriving (a response body): bytes are queued
// as they come, and Read decodes as much as the queued bytes allow, never waiting for more. The
// end of the input is told explicitly; a stream that then turns out cut off inside a frame, or
// never held an MP3 frame, ends in the failed state with the reason, as does any decoder error.
//
//     Media::Mp3StreamDecoder decoder;
//     decoder.Feed(bodyChunk);              // as the body arrives
//     std::size_t got = decoder.Read(block);  // interleaved floats, 0 when it needs more bytes
//     if (decoder.State() == Media::Mp3StreamDecoder::DecoderState::Ended) ...
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Media {

class Mp3StreamDecoder {
  public:
    enum class DecoderState {
        // More samples may come, from bytes queued or still to be fed.
        Running,
        // The input has ended and every sample was read.
        Ended,
        // See Error(); nothing more is decoded.
        Failed,
    };

    Mp3StreamDecoder();
    ~Mp3StreamDecoder();
    Mp3StreamDecoder(const Mp3StreamDecoder&) = delete;
    Mp3StreamDecoder& operator=(const Mp3StreamDecoder&) = delete;

    // Queues bytes; ignored once the input has ended or decoding failed.
    void Feed(std::span<const std::uint8_t> bytes);
    // No bytes follow.
    void EndOfInput();

    // Decodes up to out.size() samples, interleaved by channel, from what is queued; returns the
    // count (a whole number of sample frames once the format is known). 0 means: nothing more
    // until more bytes come, or see State().
    std::size_t Read(std::span<float> out);

    DecoderState State() const noexcept { return _state; }
    const std::string& Error() const noexcept { return _error; }
    // Known once the first frame has been decoded.
    bool FormatKnown() const noexcept { return _channels > 0; }
    int Channels() const noexcept { return _channels; }
    int SampleRate() const noexcept { return _rate; }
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
