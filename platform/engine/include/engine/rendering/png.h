#pragma once
// PNG files in and out, as RGBA pixels row by row from the bottom (PixelBuffer's order). Any PNG
// colour type and depth reads as 8-bit RGBA; writing gives 8-bit RGBA.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/rendering/pixel_buffer.h"

namespace Engine::Png {

// Throws System::FormatException for data that is not a whole PNG image (the message says what
// libpng found wrong) or is larger than PixelBuffer::kMaxSide a side.
PixelBuffer Decode(std::span<const std::uint8_t> bytes);
// As Decode; throws System::Exception naming the file when it cannot be read.
PixelBuffer Read(const std::filesystem::path& path);

// Throws System::ArgumentException for an empty buffer.
std::vector<std::uint8_t> Encode(const PixelBuffer& pixels);
// Throws System::Exception naming the file when it cannot be written.
void Write(const std::filesystem::path& path, const PixelBuffer& pixels);

}  // namespace Engine::Png
