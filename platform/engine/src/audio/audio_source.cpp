/*
 * Plays one main clip and any number of one-shots into the engine's bus. The control methods only
 * change state and position; sound is made when the engine calls Mix on an enabled source. Mix
 * lets Render resample each clip into _scratch, records the result with Tap for GetOutputData, and
 * adds it to the bus. Positions are counted in clip frames and kept as doubles, so fractions carry
 * over from one call to the next.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "audio/active_sources.h"
#include "engine/exceptions.h"

namespace Engine {

namespace {
// Positions this close below the end count as the end: frame steps are not exact in binary.
constexpr double kEndSlack = 1e-6;

float Clamped(float value, float low, float high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

// Positions in 32.32 fixed point: the inner loops take no float-to-integer conversion.
constexpr double kOne = 4294967296.0;

// Adds `frames` frames read at `start` + i × `step` (linearly interpolated) from `in`, times
// `gain`, to `out`; Out is the output channel count when known at compile time (0: `outChannels`).
template <int In, int Out>
void ResampleInto(const float* in, int inChannels, std::uint64_t at, std::uint64_t step, int frames,
                  float gain, float* out, int outChannels) {
    const int channels = Out ? Out : outChannels;
    const int width = In ? In : inChannels;
    for (int i = 0; i < frames; ++i, at += step) {
        // The high 32 bits are the frame and the low 32 the fraction: 2.25 takes three quarters of
        // frame 2 and one quarter of frame 3. `in` must therefore hold one frame beyond the last
        // position.
        const float* a = in + (at >> 32) * width;
        const float fraction = static_cast<float>(at & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        for (int c = 0; c < channels; ++c) {
            // Outputs beyond the clip's channels repeat its last one, so a stereo clip on four
            // outputs gives 0, 1, 1, 1.
            const int from = In == 1 ? 0 : std::min(c, width - 1);
            *out++ += (a[from] + (a[from + width] - a[from]) * fraction) * gain;
        }
    }
}

void Resample(const float* in, int inChannels, double start, double step, int frames, float gain, float* out,
              int outChannels) {
    // `start` is what Render has left after taking off the whole base frame, so it lies from 0 up
    // to 1 and suits the unsigned conversion.
    const auto at = static_cast<std::uint64_t>(start * kOne);
    const auto stride = static_cast<std::uint64_t>(step * kOne);
    if (outChannels == 2 && inChannels == 1)
        ResampleInto<1, 2>(in, 1, at, stride, frames, gain, out, 2);
    else if (outChannels == 2 && inChannels == 2)
        ResampleInto<2, 2>(in, 2, at, stride, frames, gain, out, 2);
    else
        ResampleInto<0, 0>(in, inChannels, at, stride, frames, gain, out, outChannels);
}
}  // namespace

AudioSource::AudioSource() = default;

// Only the settings are copied, not the state, position, one-shots or tap, so a clone does not
// continue its original's playback.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      _clip(other._clip),
      _volume(other._volume),
      _pitch(other._pitch),
      _loop(other._loop),
      _mute(other._mute),
      _playOnAwake(other._playOnAwake),
      _group(other._group) {}

AudioSource::~AudioSource() {
    Audio::ActiveSources::Remove(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Stopped first, because the position counts frames of the old clip. This ends the one-shots
    // too.
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = Clamped(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    // Negative pitch becomes 0, which holds the position in place; there is no playing backwards.
    _pitch = Clamped(pitch, 0.0f, kMaxPitch);
}

void AudioSource::Play() {
    // A position set while stopped is honoured once: SetTime(2) and Play start at two seconds, and
    // a second Play starts over. On a paused source Play also restarts; UnPause is what continues.
    if (_state != State::Stopped || !_positionSet) _position = 0;
    _positionSet = false;
    if (_clip) _state = State::Playing;
}

void AudioSource::Pause() {
    if (_state == State::Playing) _state = State::Paused;
}

void AudioSource::UnPause() {
    if (_state == State::Paused) _state = State::Playing;
}

void AudioSource::Stop() {
    _state = State::Stopped;
    _position = 0;
    _positionSet = false;
    _oneShots.clear();
}

float AudioSource::Time() const {
    return _clip ? static_cast<float>(_position / _clip->Frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!_clip) return;
    // Rounds down to a whole frame: 1.5 seconds at 44100 Hz is frame 66150. The clip's full length
    // would be one past the last frame, which SetTimeSamples clamps.
    SetTimeSamples(static_cast<int>(
        std::floor(static_cast<double>(Clamped(seconds, 0.0f, _clip->Length())) * _clip->Frequency())));
}

void AudioSource::SetTimeSamples(int samples) {
    if (!_clip) return;
    _position = std::clamp(samples, 0, _clip->Samples() - 1);
    if (_state == State::Stopped) _positionSet = true;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    _oneShots.push_back({std::move(clip), 0.0, Clamped(volumeScale, 0.0f, 1.0f)});
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) const {
    if (channel < 0 || channel >= AudioClip::kMaxChannels)
        throw System::ArgumentOutOfRangeException("There is no output channel " + std::to_string(channel));
    std::fill(samples.begin(), samples.end(), 0.0f);
    if (channel >= _tapChannels) return;
    // The newest samples go at the end of the span, and what the tap cannot supply stays zero at
    // its start.
    const std::size_t kept = std::min<std::size_t>(samples.size(), kTapFrames);
    float* out = samples.data() + (samples.size() - kept);
    for (std::size_t i = 0; i < kept; ++i) {
        // _tapNext is the slot written next, so the newest frames lie just before it. If
        // kTapFrames were 8, with _tapNext 2 and `kept` 4, the slots would be 6, 7, 0 and 1.
        // Adding kTapFrames first keeps the unsigned difference from going below zero.
        const std::size_t frame = (_tapNext + kTapFrames - kept + i) % kTapFrames;
        out[i] = _tap[frame * _tapChannels + channel];
    }
}

void AudioSource::OnEnable() {
    Audio::ActiveSources::Add(this);
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Audio::ActiveSources::Remove(this);
}

void AudioSource::Mix(float* bus, int frames, int channels, int rate, float gain) {
    // A pause holds the one-shots too, while a stopped source still plays them out.
    if (_state == State::Paused || (_state == State::Stopped && _oneShots.empty())) return;
    _scratch.assign(static_cast<std::size_t>(frames) * channels, 0.0f);
    // Muting renders at zero volume instead of skipping, so the positions keep moving.
    const float volume = _mute ? 0.0f : _volume;
    // The clip cannot be null here: Play enters Playing only with a clip, and SetClip stops the
    // source before changing it.
    if (_state == State::Playing && !Render(*_clip, _position, _loop, volume, frames, channels, rate)) {
        _state = State::Stopped;
        _position = 0;
    }
    for (std::size_t i = 0; i < _oneShots.size();) {
        OneShot& shot = _oneShots[i];
        // The index moves on only if the shot stays, as erasing brings the next one into the same
        // slot.
        if (Render(*shot.clip, shot.position, false, volume * shot.volumeScale, frames, channels, rate))
            ++i;
        else
            _oneShots.erase(_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Taken before `gain`, so GetOutputData reflects the source's own volume but not the
    // listener's or the mixer group's.
    Tap(_scratch.data(), frames, channels);
    for (std::size_t i = 0; i < _scratch.size(); ++i) bus[i] += _scratch[i] * gain;
}

bool AudioSource::Render(AudioClip& clip, double& position, bool loop, float gain, int frames, int channels,
                         int rate) {
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device at pitch 1 gives 0.5.
    const double step = static_cast<double>(clip.Frequency()) / rate * _pitch;
    const int clipChannels = clip.Channels();
    const double length = clip.Samples();
    const auto base = static_cast<std::int64_t>(std::floor(position));
    const double last = position + step * (frames - 1);
    // Covers the base frame up to the last one reached, plus one for interpolation. Position 10.5
    // with step 0.5 and 4 frames ends at 12, so the count is 12 - 10 + 2 = 4, frames 10 to 13.
    const int count = static_cast<int>(static_cast<std::int64_t>(std::floor(last)) - base) + 2;
    _gather.resize(static_cast<std::size_t>(count) * clipChannels);
    clip.ReadFrames(base, count, loop, _gather.data());

    int rendered = frames;
    bool ended = false;
    if (!loop) {
        // At position 98 of 100 with step 0.5, about 2 frames are left, which makes 4 output
        // frames; the rest of _scratch stays silent. Without the slack, a position a hair below 98
        // would round up to 5.
        const double left = length - kEndSlack - position;
        if (step > 0 && left < step * frames) {
            rendered = std::clamp(static_cast<int>(std::ceil(left / step)), 0, frames);
            ended = true;
        }
    }
    Resample(_gather.data(), clipChannels, position - static_cast<double>(base), step, rendered, gain,
             _scratch.data(), channels);
    position += step * frames;
    // The remainder is kept so that loops stay in time: 100.5 in a clip of 100 frames goes on at
    // 0.5.
    if (loop && position >= length) position = std::fmod(position, length);
    return !ended;
}

void AudioSource::Tap(const float* samples, int frames, int channels) {
    // A new channel count changes the layout of the tap, so its old content is dropped.
    if (_tapChannels != channels) {
        _tapChannels = channels;
        _tap.assign(static_cast<std::size_t>(kTapFrames) * channels, 0.0f);
        _tapNext = 0;
    }
    // Only the last kTapFrames can stay; they go in at most two pieces.
    const int skip = std::max(0, frames - kTapFrames);
    samples += static_cast<std::size_t>(skip) * channels;
    for (int left = frames - skip; left > 0;) {
        // With three slots left before the end and ten frames to store, three go there and seven
        // to the start.
        const int piece = std::min(left, kTapFrames - static_cast<int>(_tapNext));
        std::copy(samples, samples + static_cast<std::size_t>(piece) * channels,
                  _tap.data() + _tapNext * channels);
        samples += static_cast<std::size_t>(piece) * channels;
        _tapNext = (_tapNext + static_cast<std::size_t>(piece)) % kTapFrames;
        left -= piece;
    }
}

}  // namespace Engine
