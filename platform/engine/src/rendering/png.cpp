/*
 * Converts between PNG data and pixel buffers with libpng's simplified API, in memory or through
 * files. Read and Write handle the files and leave the format to Decode and Encode. Both
 * directions use 8-bit RGBA and the same negative row stride, so an image keeps its orientation
 * through a round trip. Failures are reported as exceptions carrying libpng's message or the
 * file's path.
 */
#include "engine/rendering/png.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/exceptions.h"

namespace Engine::Png {

namespace {
// Signed on purpose: sizeof is unsigned, and negating an unsigned product would not give a
// negative stride. libpng counts the stride in components, which are single bytes in this format.
constexpr auto kStride = static_cast<png_int_32>(sizeof(Color32));

// Rows are stored bottom-up; a negative stride tells libpng so (the buffer is still passed at
// its lowest address).
png_int_32 BottomUpStride(int width) {
    return -static_cast<png_int_32>(width) * kStride;
}
}  // namespace

PixelBuffer Decode(std::span<const std::uint8_t> bytes) {
    // libpng requires the structure to be zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw System::FormatException(std::string("Not a PNG image: ") + image.message);
    // Only the header has been read so far, so an oversized image is refused before memory for its
    // pixels is allocated.
    if (image.width < 1 || image.height < 1 || image.width > PixelBuffer::kMaxSide ||
        image.height > PixelBuffer::kMaxSide) {
        // Between the begin and finish calls libpng holds memory of its own, which an early exit
        // has to release. The finish call releases it itself, also when it fails.
        png_image_free(&image);
        throw System::FormatException("PNG image of " + std::to_string(image.width) + " x " +
                                      std::to_string(image.height) + " pixels is too large.");
    }
    image.format = PNG_FORMAT_RGBA;
    PixelBuffer pixels(static_cast<int>(image.width), static_cast<int>(image.height));
    // Decoded into a separate list, which SetData then takes over after checking its length.
    std::vector<Color32> data(pixels.Data().size());
    if (!png_image_finish_read(&image, nullptr, data.data(), BottomUpStride(pixels.Width()), nullptr))
        throw System::FormatException(std::string("Broken PNG image: ") + image.message);
    pixels.SetData(std::move(data));
    return pixels;
}

// A file that cannot be opened throws System::Exception, while one with bad contents throws
// System::FormatException.
PixelBuffer Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw System::Exception("Cannot read the PNG file " + path.string() + ".");
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        return Decode(bytes);
    } catch (const System::FormatException& error) {
        // Decode sees only bytes and cannot name the file, so the path is put in front of its
        // message here.
        throw System::FormatException(path.string() + ": " + error.what());
    }
}

std::vector<std::uint8_t> Encode(const PixelBuffer& pixels) {
    if (pixels.Empty()) throw System::ArgumentException("An empty image has no PNG form.");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.Width());
    image.height = static_cast<png_uint_32>(pixels.Height());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const auto stride = BottomUpStride(pixels.Width());
    // Encodes once without storing anything, to learn how much memory is needed. This is a macro
    // that takes the variables themselves, hence no address operators, unlike the call below.
    if (!png_image_write_get_memory_size(image, size, 0, pixels.Data().data(), stride, nullptr))
        throw System::Exception(std::string("PNG encoding failed: ") + image.message);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.Data().data(), stride, nullptr))
        throw System::Exception(std::string("PNG encoding failed: ") + image.message);
    // The second call leaves the number of bytes written in size, and the vector is cut to that.
    bytes.resize(size);
    return bytes;
}

void Write(const std::filesystem::path& path, const PixelBuffer& pixels) {
    // Encoding comes before opening, because opening truncates the file; a failed encoding thus
    // leaves an existing file as it was.
    const auto bytes = Encode(pixels);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write stays recorded in the stream, so this one test after the flush covers
    // all three steps.
    if (!out.flush()) throw System::Exception("Cannot write the PNG file " + path.string() + ".");
}

}  // namespace Engine::Png
