/*
 * Passes samples from one writing thread to one reading thread without locks. The two counters
 * only grow and are masked just for indexing, so their difference is the fill level. Each side
 * stores its own counter with release and reads the other's with acquire.
 */
#include "engine/audio/audio_ring.h"

#include <algorithm>
#include <bit>

namespace Engine::Audio {

// Rounded up to a power of two so that a mask can replace the modulo: 1000 becomes 1024 with mask
// 1023.
AudioRing::AudioRing(std::size_t capacity)
    : _buffer(std::bit_ceil(std::max<std::size_t>(capacity, 2))), _mask(_buffer.size() - 1) {}

std::size_t AudioRing::Size() const noexcept {
    return static_cast<std::size_t>(_written.load(std::memory_order_acquire) -
                                    _read.load(std::memory_order_acquire));
}

std::size_t AudioRing::Write(std::span<const float> samples) noexcept {
    const std::uint64_t written = _written.load(std::memory_order_relaxed);
    const std::uint64_t read = _read.load(std::memory_order_acquire);
    const std::size_t count =
        std::min(samples.size(), _buffer.size() - static_cast<std::size_t>(written - read));
    for (std::size_t i = 0; i < count; ++i) _buffer[(written + i) & _mask] = samples[i];
    // Stored after the copy, so a reader that sees the new count also sees the samples.
    _written.store(written + count, std::memory_order_release);
    return count;
}

std::size_t AudioRing::Read(std::span<float> out) noexcept {
    const std::uint64_t read = _read.load(std::memory_order_relaxed);
    const std::uint64_t written = _written.load(std::memory_order_acquire);
    const std::size_t count = std::min(out.size(), static_cast<std::size_t>(written - read));
    for (std::size_t i = 0; i < count; ++i) out[i] = _buffer[(read + i) & _mask];
    // Stored after the copy, so the writer cannot reuse slots still being read.
    _read.store(read + count, std::memory_order_release);
    return count;
}

}  // namespace Engine::Audio
