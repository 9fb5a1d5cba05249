// Decodes bytes as a WAV file from outside (speech the synthesiser wrote, sounds in assets): they
// may only be refused with System::FormatException, and a clip taken has its declared shape and
// survives writing and reading again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/audio/wav.h"
#include "engine/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<Engine::AudioClip> clip;
    try {
        clip = Engine::Audio::Wav::Decode(std::span<const std::uint8_t>(data, size), "fuzz.wav");
    } catch (const System::FormatException&) {
        return 0;
    }
    std::vector<float> samples(static_cast<std::size_t>(clip->Samples()) * clip->Channels());
    if (!clip->GetData(samples, 0)) std::abort();
    for (float s : samples)
        if (!(s >= -1.0f && s <= 1.0f)) std::abort();
    auto again = Engine::Audio::Wav::Decode(Engine::Audio::Wav::Encode(*clip), "again.wav");
    if (again->Samples() != clip->Samples() || again->Channels() != clip->Channels() ||
        again->Frequency() != clip->Frequency())
        std::abort();
    return 0;
}
