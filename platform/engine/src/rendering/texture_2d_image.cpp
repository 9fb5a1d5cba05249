/*
 * Fills a texture from PNG bytes, or turns it into a small magenta and black checker when that
 * fails. LoadImage on failure and Placeholder directly both go through BecomePlaceholder, which
 * logs the reason and overwrites size, pixels and sampling modes.
 */
#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/rendering/png.h"
#include "engine/rendering/texture_2d.h"

namespace Engine {

namespace {
constexpr int kPlaceholderSide = 8;
// Four texels a square: big enough to read as a checker on a small image.
constexpr int kSquare = 4;
}  // namespace

void Texture2D::BecomePlaceholder(std::string_view why) {
    Debug::LogError("Texture '" + Name() + "' is missing (" + std::string(why) + "); drawn as a placeholder");
    SetSize(kPlaceholderSide, kPlaceholderSide);
    _pixels = PixelBuffer(kPlaceholderSide, kPlaceholderSide);
    // Texel (5, 2) gives 1 + 0, odd and black; (5, 6) gives 1 + 1, even and magenta.
    for (int y = 0; y < kPlaceholderSide; ++y)
        for (int x = 0; x < kPlaceholderSide; ++x)
            _pixels.Set(x, y,
                        (x / kSquare + y / kSquare) % 2 ? Color32(0, 0, 0, 255) : Color32(255, 0, 255, 255));
    _mipChain = false;
    SetFilterMode(FilterMode::Point);
    SetWrapMode(TextureWrapMode::Repeat);
    MarkUpdated();
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    // Outside the try, so an unreadable texture throws to the caller instead of becoming a
    // placeholder.
    CheckReadable();
    try {
        PixelBuffer pixels = Png::Decode(bytes);
        SetSize(pixels.Width(), pixels.Height());
        _pixels = std::move(pixels);
        MarkUpdated();
        return true;
    } catch (const std::exception& error) {
        BecomePlaceholder(error.what());
        return false;
    }
}

std::shared_ptr<Texture2D> Texture2D::Placeholder(std::string name, std::string_view why) {
    auto texture = std::make_shared<Texture2D>(kPlaceholderSide, kPlaceholderSide);
    // Named first, because the log message includes the name.
    texture->SetName(std::move(name));
    texture->BecomePlaceholder(why);
    return texture;
}

}  // namespace Engine
