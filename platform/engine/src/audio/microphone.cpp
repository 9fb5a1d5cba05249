/*
 * Connects a capture device to a ring of samples: the device pushes blocks into the sink, which
 * counts the samples the ring had no room for. The microphone owns both. It starts the device as
 * the last step of construction and stops it at the beginning of destruction, so pushes happen
 * while the sink is alive.
 */
#include "engine/audio/microphone.h"

#include <cmath>

#include "engine/exceptions.h"

namespace Engine {

namespace Audio {

void CaptureSink::Push(std::span<const float> samples) noexcept {
    const std::size_t written = _ring.Write(samples);
    if (written < samples.size()) _dropped.fetch_add(samples.size() - written, std::memory_order_relaxed);
}

}  // namespace Audio

namespace {
std::size_t RingSamples(const Audio::ICaptureDevice* device, double seconds) {
    if (!device) throw System::ArgumentNullException("A microphone needs a capture device");
    // Written as a negation so that a NaN length is refused as well.
    if (!(seconds > 0)) throw System::ArgumentException("A microphone's ring needs a positive length");
    return static_cast<std::size_t>(std::ceil(seconds * device->SampleRate()));
}
}  // namespace

Microphone::Microphone(std::unique_ptr<Audio::ICaptureDevice> device, double ringSeconds)
    : _device(std::move(device)), _sink(RingSamples(_device.get(), ringSeconds)) {
    _name = _device->Name();
    _frequency = _device->SampleRate();
    _device->Start(_sink);
}

Microphone::~Microphone() {
    _device->Stop();
}

std::unique_ptr<Microphone> Microphone::Start(const std::string& deviceName, int frequency,
                                              double ringSeconds) {
    return std::make_unique<Microphone>(Audio::OpenSdlCaptureDevice(deviceName, frequency), ringSeconds);
}

}  // namespace Engine
