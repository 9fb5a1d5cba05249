#pragma once
// A texture made or read by code. New pixels are transparent black. SetPixel changes the pixels
// in memory; Apply publishes the changes (UpdateCount) and can make the texture unreadable, after
// which GetPixel and SetPixel throw System::InvalidOperationException. Coordinates outside the
// texture are clamped or wrapped by the wrap mode.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/rendering/texture.h"

namespace Engine {

class Texture2D final : public Texture {
  public:
    // Throws System::ArgumentOutOfRangeException for a side below 1 or above PixelBuffer::kMaxSide.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
    // A copy with a new identity and its own pixels.
    Texture2D(const Texture2D& other) = default;

    TextureFormat Format() const noexcept { return _format; }
    bool MipChain() const noexcept { return _mipChain; }
    bool HasMipChain() const noexcept override { return _mipChain; }
    bool IsReadable() const noexcept { return _readable; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Bilinear, at texture coordinates 0..1.
    Color GetPixelBilinear(float u, float v) const;
    // Row by row from the bottom.
    std::vector<Color> GetPixels() const;
    // Throws System::ArgumentException unless it holds Width() x Height() colours.
    void SetPixels(const std::vector<Color>& pixels);
    std::vector<Color32> GetPixels32() const;
    // Throws System::ArgumentException unless it holds Width() x Height() pixels.
    void SetPixels32(std::vector<Color32> pixels);

    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // Decodes PNG bytes into the texture (its size becomes the image's) and applies them. Bytes
    // that are no image give the placeholder's checker instead, log one error naming the texture,
    // and return false.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    // A magenta and black checker standing for a texture that could not be had (`why`); logs one
    // error naming it, so that it shows on screen and in the log without stopping anything.
    static std::shared_ptr<Texture2D> Placeholder(std::string name, std::string_view why);
    // New size and format; the pixels become transparent black.
    void Reinitialize(int width, int height, TextureFormat format);

  private:
    void CheckReadable() const;
    void BecomePlaceholder(std::string_view why);

    TextureFormat _format;
    bool _mipChain;
    bool _readable = true;
};

}  // namespace Engine
