/*
 * Stands in for a real decoder with one queue of interleaved samples: Release fills it and Read
 * drains it, while Feed merely counts bytes. The end needs two steps, EndOfInput and then a Read
 * that leaves the queue empty. A failure takes effect at once.
 */
#pragma once
// A stream decoder that gives what its test hands it: samples become readable when the test
// releases them, whatever bytes were fed, and the test decides the end or the failure.
#include <algorithm>
#include <deque>
#include <string>

#include "media/i_audio_stream_decoder.h"

namespace MediaTesting {

class ScriptedStreamDecoder final : public Media::IAudioStreamDecoder {
  public:
    ScriptedStreamDecoder(int channels, int sampleRate) : _channels(channels), _rate(sampleRate) {}

    // Test side.
    void Release(std::span<const float> samples) {
        _ready.insert(_ready.end(), samples.begin(), samples.end());
    }
    void FailWith(std::string reason) {
        _state = Media::DecoderState::Failed;
        _error = std::move(reason);
        // Samples not yet read are dropped, so a failed decoder has nothing left to give.
        _ready.clear();
    }
    std::size_t BytesFed() const { return _bytesFed; }
    bool InputEnded() const { return _inputEnded; }

    void Feed(std::span<const std::uint8_t> bytes) override {
        if (!_inputEnded && _state == Media::DecoderState::Running) _bytesFed += bytes.size();
    }
    void EndOfInput() override { _inputEnded = true; }
    std::size_t Read(std::span<float> out) override {
        if (_state != Media::DecoderState::Running) return 0;
        // Rounds the room down to whole sample frames: 1001 floats in stereo take at most 1000.
        const std::size_t count = std::min(out.size() / _channels * _channels, _ready.size());
        std::copy_n(_ready.begin(), count, out.begin());
        _ready.erase(_ready.begin(), _ready.begin() + static_cast<std::ptrdiff_t>(count));
        // Reached also when nothing was copied, so a queue emptied before EndOfInput still ends on
        // the next Read.
        if (_inputEnded && _ready.empty()) _state = Media::DecoderState::Ended;
        return count;
    }
    Media::DecoderState State() const override { return _state; }
    const std::string& Error() const override { return _error; }
    bool FormatKnown() const override { return true; }
    int Channels() const override { return _channels; }
    int SampleRate() const override { return _rate; }

  private:
    int _channels;
    int _rate;
    std::deque<float> _ready;
    std::size_t _bytesFed = 0;
    bool _inputEnded = false;
    Media::DecoderState _state = Media::DecoderState::Running;
    std::string _error;
};

}  // namespace MediaTesting
