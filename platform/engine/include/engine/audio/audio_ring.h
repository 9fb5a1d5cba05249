#pragma once
// A single-producer, single-consumer ring of interleaved float samples between the main thread and
// an audio thread (SDL's callbacks). One thread writes, one reads; neither ever waits or locks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine::Audio {

class AudioRing {
  public:
    // Room for at least `capacity` samples (rounded up to a power of two).
    explicit AudioRing(std::size_t capacity);
    AudioRing(const AudioRing&) = delete;
    AudioRing& operator=(const AudioRing&) = delete;

    std::size_t Capacity() const noexcept { return _buffer.size(); }
    // Samples written and not yet read; exact for either side about its own end.
    std::size_t Size() const noexcept;
    // Writer side: copies as much of `samples` as fits and returns that count.
    std::size_t Write(std::span<const float> samples) noexcept;
    // Reader side: moves up to out.size() samples into `out` and returns that count.
    std::size_t Read(std::span<float> out) noexcept;

  private:
    std::vector<float> _buffer;
    std::size_t _mask;
    // Running totals; the difference is the fill.
    alignas(64) std::atomic<std::uint64_t> _written{0};
    alignas(64) std::atomic<std::uint64_t> _read{0};
};

}  // namespace Engine::Audio
