// Decodes bytes as a PNG file from outside (textures, sprites, pictures a child saved): they may
// only be refused with System::FormatException, and an image taken survives encoding and decoding
// again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/exceptions.h"
#include "engine/rendering/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::PixelBuffer pixels;
    try {
        pixels = Engine::Png::Decode(std::span<const std::uint8_t>(data, size));
    } catch (const System::FormatException&) {
        return 0;
    }
    // Keep the round trip cheap on huge declared sizes.
    if (static_cast<long>(pixels.Width()) * pixels.Height() > (1 << 20)) return 0;
    if (pixels.Data().size() != static_cast<std::size_t>(pixels.Width()) * pixels.Height()) std::abort();
    if (Engine::Png::Decode(Engine::Png::Encode(pixels)).Data() != pixels.Data()) std::abort();
    return 0;
}
