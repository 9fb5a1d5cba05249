#pragma once
// Width x height RGBA pixels, row by row from the bottom row up (texture coordinates grow upwards).
// Coordinates outside the buffer are clamped or wrapped, as the texture's wrap mode says.
#include <cstddef>
#include <vector>

#include "engine/math/color.h"

namespace Engine {

enum class TextureWrapMode { Repeat, Clamp, Mirror };

class PixelBuffer {
  public:
    // Largest side a texture may have; sizes from outside are checked against it.
    static constexpr int kMaxSide = 16384;

    PixelBuffer() = default;
    // Filled with `fill`; throws System::ArgumentOutOfRangeException for a side below 1 or above
    // kMaxSide.
    PixelBuffer(int width, int height, Color32 fill = {});

    int Width() const noexcept { return _width; }
    int Height() const noexcept { return _height; }
    bool Empty() const noexcept { return _pixels.empty(); }

    Color32 Get(int x, int y, TextureWrapMode wrap = TextureWrapMode::Clamp) const {
        return Get(x, y, wrap, wrap);
    }
    Color32 Get(int x, int y, TextureWrapMode wrapU, TextureWrapMode wrapV) const;
    void Set(int x, int y, Color32 color, TextureWrapMode wrap = TextureWrapMode::Clamp) {
        Set(x, y, color, wrap, wrap);
    }
    void Set(int x, int y, Color32 color, TextureWrapMode wrapU, TextureWrapMode wrapV);
    // Bilinear sample at texture coordinates (0,0) bottom-left to (1,1) top-right.
    Color Sample(float u, float v, TextureWrapMode wrap = TextureWrapMode::Clamp) const {
        return Sample(u, v, wrap, wrap);
    }
    Color Sample(float u, float v, TextureWrapMode wrapU, TextureWrapMode wrapV) const;
    void Fill(Color32 color);

    const std::vector<Color32>& Data() const noexcept { return _pixels; }
    // Throws System::ArgumentException unless `pixels` holds Width() x Height() values.
    void SetData(std::vector<Color32> pixels);

    static void CheckSize(int width, int height);

  private:
    std::size_t Index(int x, int y, TextureWrapMode wrapU, TextureWrapMode wrapV) const;

    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
};

}  // namespace Engine
