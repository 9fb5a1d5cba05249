#pragma once
// Textures as data: a size, sampling settings and RGBA pixels in memory. Textures are shared
// (std::shared_ptr) by the materials, images and cameras that use them. Destroying one makes it
// read as destroyed; its memory goes with its last owner.
#include <cstdint>
#include <string>

#include "engine/objects/object.h"
#include "engine/rendering/pixel_buffer.h"

namespace Engine {

// Kept for the formats' names and for encoders; the pixels in memory are always RGBA, 8 bits a
// channel.
enum class TextureFormat { RGBA32, ARGB32, RGB24, Alpha8 };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture : public Object {
  public:
    std::string Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    int Width() const noexcept { return _width; }
    int Height() const noexcept { return _height; }
    FilterMode GetFilterMode() const noexcept { return _filterMode; }
    void SetFilterMode(FilterMode mode) noexcept { _filterMode = mode; }
    // Both axes' mode; WrapMode() reads the horizontal one.
    TextureWrapMode WrapMode() const noexcept { return _wrapModeU; }
    void SetWrapMode(TextureWrapMode mode) noexcept { _wrapModeU = _wrapModeV = mode; }
    TextureWrapMode WrapModeU() const noexcept { return _wrapModeU; }
    void SetWrapModeU(TextureWrapMode mode) noexcept { _wrapModeU = mode; }
    TextureWrapMode WrapModeV() const noexcept { return _wrapModeV; }
    void SetWrapModeV(TextureWrapMode mode) noexcept { _wrapModeV = mode; }

    // Whether the sampler has smaller copies to read when the texture is drawn small.
    virtual bool HasMipChain() const noexcept { return false; }

    // Counts the times the pixels were published (Apply, a camera render): users that cache what
    // they drew from a texture compare it.
    std::uint32_t UpdateCount() const noexcept { return _updateCount; }

    // The pixels as the renderer and samplers see them, without readability checks.
    const PixelBuffer& Pixels() const noexcept { return _pixels; }
    PixelBuffer& Pixels() noexcept { return _pixels; }

  protected:
    Texture() = default;
    // Checks the size (see PixelBuffer::CheckSize); the pixels are the subclass's to make.
    Texture(int width, int height);
    Texture(const Texture&) = default;

    void MarkUpdated() noexcept { ++_updateCount; }
    void SetSize(int width, int height);

    PixelBuffer _pixels;

  private:
    int _width = 0;
    int _height = 0;
    std::string _name;
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapModeU = TextureWrapMode::Repeat;
    TextureWrapMode _wrapModeV = TextureWrapMode::Repeat;
    std::uint32_t _updateCount = 0;
};

}  // namespace Engine
