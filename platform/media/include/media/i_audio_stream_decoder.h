#pragma once
// A decoder of compressed sound arriving as bytes (a response body): bytes go in as they come,
// interleaved float samples come out as far as the bytes allow, never waiting. The end of the
// input is told explicitly; failure is a state with a reason, never an exception or a hang.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Media {

enum class DecoderState {
    // More samples may come, from bytes queued or still to be fed.
    Running,
    // The input has ended and every sample was read.
    Ended,
    // See Error(); nothing more is decoded.
    Failed,
};

class IAudioStreamDecoder {
  public:
    virtual ~IAudioStreamDecoder() = default;

    // Queues bytes; ignored once the input has ended or decoding failed.
    virtual void Feed(std::span<const std::uint8_t> bytes) = 0;
    // No bytes follow.
    virtual void EndOfInput() = 0;
    // Decodes up to out.size() samples, interleaved by channel; returns the count (a whole number
    // of sample frames once the format is known). 0: nothing more until more bytes come, or see
    // State().
    virtual std::size_t Read(std::span<float> out) = 0;

    virtual DecoderState State() const = 0;
    virtual const std::string& Error() const = 0;
    // Known once the first frame has been decoded.
    virtual bool FormatKnown() const = 0;
    virtual int Channels() const = 0;
    virtual int SampleRate() const = 0;
};

}  // namespace Media
