#pragma once
// Microphone capture: a capture device pushes mono float samples, at its own rate, from its own
// thread into a ring; the main thread (the speech recogniser, a recorder) reads them out. When the
// ring is full the newest samples are dropped and counted, so what is read stays continuous up to
// the gap.
//
//     auto mic = Engine::Microphone::Start("", 16000);   // the default device through SDL2
//     std::vector<float> block(1024);
//     std::size_t got = mic->Read(block);                  // never waits
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_ring.h"

namespace Engine {

namespace Audio {

// Where a capture device delivers; Push may be called from any one thread.
class CaptureSink {
  public:
    explicit CaptureSink(std::size_t capacity) : _ring(capacity) {}
    void Push(std::span<const float> samples) noexcept;
    AudioRing& Ring() noexcept { return _ring; }
    std::uint64_t Dropped() const noexcept { return _dropped.load(std::memory_order_relaxed); }

  private:
    AudioRing _ring;
    std::atomic<std::uint64_t> _dropped{0};
};

class ICaptureDevice {
  public:
    virtual ~ICaptureDevice() = default;
    virtual int SampleRate() const = 0;
    virtual std::string Name() const = 0;
    // Delivery into `sink` starts here and has ended when Stop returns.
    virtual void Start(CaptureSink& sink) = 0;
    virtual void Stop() = 0;
};

// Mono float capture through SDL2 at `frequency` (SDL converts); an empty name is the default
// device. Throws AudioUnavailableException with SDL's reason.
std::unique_ptr<ICaptureDevice> OpenSdlCaptureDevice(const std::string& deviceName, int frequency);
std::vector<std::string> SdlCaptureDeviceNames();

}  // namespace Audio

class Microphone {
  public:
    // Captures from `device` into a ring of `ringSeconds` at its rate, until destroyed.
    explicit Microphone(std::unique_ptr<Audio::ICaptureDevice> device, double ringSeconds = 4.0);
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    // Through SDL2; throws Audio::AudioUnavailableException.
    static std::unique_ptr<Microphone> Start(const std::string& deviceName, int frequency,
                                             double ringSeconds = 4.0);
    static std::vector<std::string> Devices() { return Audio::SdlCaptureDeviceNames(); }

    const std::string& DeviceName() const noexcept { return _name; }
    // Samples per second of what Read gives.
    int Frequency() const noexcept { return _frequency; }
    std::size_t Available() const noexcept { return _sink.Ring().Size(); }
    // Moves up to out.size() samples, oldest first; returns the count. Main thread.
    std::size_t Read(std::span<float> out) noexcept { return _sink.Ring().Read(out); }
    // Samples lost to a full ring since the start.
    std::uint64_t DroppedSamples() const noexcept { return _sink.Dropped(); }

  private:
    std::unique_ptr<Audio::ICaptureDevice> _device;
    std::string _name;
    int _frequency;
    mutable Audio::CaptureSink _sink;
};

}  // namespace Engine
