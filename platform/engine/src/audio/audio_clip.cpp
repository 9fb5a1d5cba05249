/*
 * Holds sound as interleaved float samples and hands it out by frame, one sample per channel. A
 * clip either has all its samples in _data or is streamed, with only a reader callback and a
 * sliding window of recent blocks. ReadFrames serves both kinds: it deals with looping and the
 * end, then copies from _data or calls ReadStream.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

#include "engine/exceptions.h"

namespace Engine {

namespace {
void Require(bool ok, const std::string& name, const std::string& what) {
    if (!ok) throw System::ArgumentException("Audio clip \"" + name + "\": " + what);
}
}  // namespace

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : _name(std::move(name)), _frames(frames), _channels(channels), _frequency(frequency) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool stream, PCMReaderCallback pcmReader,
                                             PCMSetPositionCallback pcmSetPosition) {
    Require(lengthSamples > 0, name, "the length must be at least one sample frame");
    Require(channels >= 1 && channels <= kMaxChannels, name,
            "the channel count must be 1 to " + std::to_string(kMaxChannels));
    Require(frequency >= 1 && frequency <= kMaxFrequency, name,
            "the frequency must be 1 to " + std::to_string(kMaxFrequency) + " Hz");
    // Widened to 64 bits before multiplying, as the product can exceed an int: 2^30 frames of 2
    // channels make 2^31 samples, the largest total allowed.
    Require(static_cast<std::int64_t>(lengthSamples) * channels <= std::int64_t{1} << 31, name,
            "too many samples");
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), lengthSamples, channels, frequency));
    // A stream without a reader falls through and becomes an ordinary silent clip that SetData can
    // fill.
    if (stream && pcmReader) {
        clip->_reader = std::move(pcmReader);
        clip->_setPosition = std::move(pcmSetPosition);
        clip->_block.resize(static_cast<std::size_t>(kStreamBlockFrames) * channels);
        return clip;
    }
    clip->_data.assign(static_cast<std::size_t>(lengthSamples) * channels, 0.0f);
    if (pcmReader) {
        // The reader is sent to frame 0 once and then called for consecutive blocks, the last one
        // cut to what is left.
        if (pcmSetPosition) pcmSetPosition(0);
        const std::size_t block = static_cast<std::size_t>(kStreamBlockFrames) * channels;
        for (std::size_t at = 0; at < clip->_data.size(); at += block)
            pcmReader(std::span<float>(clip->_data).subspan(at, std::min(block, clip->_data.size() - at)));
    }
    return clip;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (IsStreamed() || offsetSamples < 0 || offsetSamples >= _frames) return false;
    const std::size_t start = static_cast<std::size_t>(offsetSamples) * _channels;
    // Data past the end wraps to the start: in a mono clip of 10 frames, four values at offset 8
    // land in 8, 9, 0 and 1.
    for (std::size_t i = 0; i < data.size(); ++i) _data[(start + i) % _data.size()] = data[i];
    return true;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (IsStreamed() || offsetSamples < 0 || offsetSamples >= _frames) return false;
    const std::size_t start = static_cast<std::size_t>(offsetSamples) * _channels;
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = _data[(start + i) % _data.size()];
    return true;
}

// Works in pieces that end at the clip's end. For 30 frames from frame 90 of a 100-frame clip, it
// copies 10, then wraps and copies 20 from the start; without `loop` those 20 are silence.
void AudioClip::ReadFrames(std::int64_t first, int count, bool loop, float* out) {
    while (count > 0) {
        if (first >= _frames) {
            if (!loop) {
                std::fill(out, out + static_cast<std::size_t>(count) * _channels, 0.0f);
                return;
            }
            first %= _frames;
        }
        const int piece = static_cast<int>(std::min<std::int64_t>(count, _frames - first));
        if (IsStreamed()) {
            ReadStream(first, piece, out);
        } else {
            const float* from = _data.data() + first * _channels;
            std::copy(from, from + static_cast<std::size_t>(piece) * _channels, out);
        }
        out += static_cast<std::size_t>(piece) * _channels;
        first += piece;
        count -= piece;
    }
}

void AudioClip::ReadStream(std::int64_t first, int count, float* out) {
    std::int64_t windowEnd = _windowStart + static_cast<std::int64_t>(_window.size()) / _channels;
    // A start exactly at the window's end needs no seek, since the reader's next block begins
    // there. Going back before the window or skipping past its end does.
    if (first < _windowStart || first > windowEnd) {
        Reposition(first);
        windowEnd = first;
    }
    // Frames before `first` are not read again.
    _window.erase(_window.begin(), _window.begin() + (first - _windowStart) * _channels);
    _windowStart = first;
    while (windowEnd < first + count) {
        // Cleared so that a reader that fills only part of the block leaves silence, not the
        // samples of the block before.
        std::fill(_block.begin(), _block.end(), 0.0f);
        _reader(_block);
        _window.insert(_window.end(), _block.begin(), _block.end());
        windowEnd += kStreamBlockFrames;
    }
    // The frames stay in the window after the copy because AudioSource reads a little ahead, so
    // its next read may begin at a frame already delivered.
    std::copy(_window.begin(), _window.begin() + static_cast<std::ptrdiff_t>(count) * _channels, out);
}

void AudioClip::Reposition(std::int64_t frame) {
    _window.clear();
    _windowStart = frame;
    if (_setPosition) _setPosition(static_cast<int>(frame));
}

}  // namespace Engine
