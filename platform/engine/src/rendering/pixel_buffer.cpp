/*
 * Stores an image as one row-by-row list of pixels and reads, writes and samples it with a wrap
 * mode per axis. Access to single pixels goes through Index, which folds coordinates outside the
 * image back into it, so callers may pass any integer position. Sample builds on the same path and
 * blends the four nearest pixels. The size is checked at construction, and replacing the data
 * keeps it.
 */
#include "engine/rendering/pixel_buffer.h"

#include <cmath>
#include <string>

#include "engine/exceptions.h"

namespace Engine {

namespace {
// Folds a coordinate into 0 to size - 1. For a size of 4, Clamp turns -1 into 0 and 5 into 3,
// while repeating turns -1 into 3 and 5 into 1. Any mode other than Clamp and Mirror repeats.
int Wrap(int value, int size, TextureWrapMode wrap) {
    if (wrap == TextureWrapMode::Clamp) return value < 0 ? 0 : (value >= size ? size - 1 : value);
    if (wrap == TextureWrapMode::Mirror) {
        // Every other copy runs backwards: ... 1 0 | 0 1 2 | 2 1 0 | 0 ...
        const int period = 2 * size;
        // The remainder of a negative number is negative in C++, so it is shifted up by one
        // period. For a size of 3, -1 becomes 5 and then 6 - 1 - 5 = 0, and 3 becomes 6 - 1 - 3 =
        // 2.
        int m = value % period;
        if (m < 0) m += period;
        return m < size ? m : period - 1 - m;
    }
    int m = value % size;
    return m < 0 ? m + size : m;
}
}  // namespace

void PixelBuffer::CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw System::ArgumentOutOfRangeException("Texture size " + std::to_string(width) + " x " +
                                                  std::to_string(height) + " is outside 1.." +
                                                  std::to_string(kMaxSide));
}

PixelBuffer::PixelBuffer(int width, int height, Color32 fill) : _width(width), _height(height) {
    // Has to come before the allocation, where a negative side would turn into a huge unsigned
    // count.
    CheckSize(width, height);
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

std::size_t PixelBuffer::Index(int x, int y, TextureWrapMode wrapU, TextureWrapMode wrapV) const {
    // Stops here because a size of 0 would make Wrap divide by zero.
    if (_pixels.empty()) throw System::InvalidOperationException("The texture has no pixels");
    return static_cast<std::size_t>(Wrap(y, _height, wrapV)) * static_cast<std::size_t>(_width) +
           static_cast<std::size_t>(Wrap(x, _width, wrapU));
}

Color32 PixelBuffer::Get(int x, int y, TextureWrapMode wrapU, TextureWrapMode wrapV) const {
    return _pixels[Index(x, y, wrapU, wrapV)];
}

void PixelBuffer::Set(int x, int y, Color32 color, TextureWrapMode wrapU, TextureWrapMode wrapV) {
    _pixels[Index(x, y, wrapU, wrapV)] = color;
}

// Bilinear sampling. With a width of 2, u = 0.25 falls exactly on pixel 0, and u = 0.5 gives px =
// 0.5, an even mix of pixels 0 and 1.
Color PixelBuffer::Sample(float u, float v, TextureWrapMode wrapU, TextureWrapMode wrapV) const {
    // Pixel centres sit at half-pixel positions.
    const float px = u * static_cast<float>(_width) - 0.5f;
    const float py = v * static_cast<float>(_height) - 0.5f;
    // Rounds down and not towards zero, so that u = 0 gives px = -0.5, column -1 and a share of
    // 0.5. Column -1 is then resolved by the wrap mode: Clamp blends pixel 0 with itself,
    // repeating blends the last pixel with the first.
    const float fx = std::floor(px), fy = std::floor(py);
    const float tx = px - fx, ty = py - fy;
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const Color c00 = Get(x0, y0, wrapU, wrapV), c10 = Get(x0 + 1, y0, wrapU, wrapV);
    const Color c01 = Get(x0, y0 + 1, wrapU, wrapV), c11 = Get(x0 + 1, y0 + 1, wrapU, wrapV);
    return Color::LerpUnclamped(Color::LerpUnclamped(c00, c10, tx), Color::LerpUnclamped(c01, c11, tx), ty);
}

void PixelBuffer::Fill(Color32 color) {
    std::fill(_pixels.begin(), _pixels.end(), color);
}

// The count must match the current size, as the width and height stay and Index relies on them.
void PixelBuffer::SetData(std::vector<Color32> pixels) {
    if (pixels.size() != _pixels.size())
        throw System::ArgumentException("Expected " + std::to_string(_pixels.size()) + " pixels for a " +
                                        std::to_string(_width) + " x " + std::to_string(_height) +
                                        " texture, got " + std::to_string(pixels.size()));
    _pixels = std::move(pixels);
}

}  // namespace Engine
