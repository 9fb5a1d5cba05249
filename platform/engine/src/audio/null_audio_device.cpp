/*
 * Stands in for an output without hardware: it asks for frames by the caller's clock and keeps the
 * latest second of samples in a ring. FramesWanted counts frames as delivered once it has asked
 * for them, so each call returns only what came due since the earlier ones, and nothing if the
 * clock steps back.
 */
#include <cmath>

#include "engine/audio/audio_device.h"

namespace Engine::Audio {

NullAudioDevice::NullAudioDevice(int sampleRate, int channels)
    : _rate(sampleRate), _channels(channels), _recent(static_cast<std::size_t>(sampleRate) * channels, 0.0f) {
    if (sampleRate < 1 || channels < 1)
        throw System::ArgumentException("A null audio device needs a rate and channels");
}

std::string NullAudioDevice::Description() const {
    return "no audio output (" + std::to_string(_rate) + " Hz, " + std::to_string(_channels) + " channels)";
}

int NullAudioDevice::FramesWanted(double loopTime) {
    if (!_started) {
        _started = true;
        _origin = loopTime;
    }
    // Rounded, so that frames of 1/60 s add up to whole seconds exactly.
    const auto due = static_cast<std::int64_t>(std::llround((loopTime - _origin) * _rate));
    const std::int64_t wanted = std::max<std::int64_t>(0, due - _framesWanted);
    _framesWanted += wanted;
    return static_cast<int>(wanted);
}

void NullAudioDevice::Write(std::span<const float> samples) {
    for (float sample : samples) {
        _recent[_recentNext] = sample;
        _recentNext = (_recentNext + 1) % _recent.size();
    }
    _framesWritten += static_cast<std::int64_t>(samples.size()) / _channels;
}

std::vector<float> NullAudioDevice::RecentOutput() const {
    const std::size_t kept = std::min(
        _recent.size(), static_cast<std::size_t>(_framesWritten) * static_cast<std::size_t>(_channels));
    std::vector<float> out(kept);
    // Copies oldest first. With 3 of 8 slots filled, reading starts at (3 + 8 - 3) % 8 = 0. Adding
    // the size before subtracting keeps the unsigned index from wrapping.
    for (std::size_t i = 0; i < kept; ++i)
        out[i] = _recent[(_recentNext + _recent.size() - kept + i) % _recent.size()];
    return out;
}

}  // namespace Engine::Audio
