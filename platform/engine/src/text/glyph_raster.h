#pragma once
// Glyph bitmaps from FreeType: outlines rendered at the pixel size, colour strikes scaled down to
// it. Rows run from the top; pixels are straight-alpha RGBA.
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/text/font_face.h"

namespace Engine::Text {

struct GlyphBitmap {
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    // Top-left corner from the pen, in bitmap pixels (y up).
    float left = 0, top = 0;
    // Raster pixels per bitmap pixel.
    float scale = 1;
    bool color = false;
};

// False when the face cannot render the glyph.
bool RasteriseGlyph(const FontFace& face, std::uint32_t glyph, int pixelSize, GlyphBitmap& out);
// A hollow box that shows where a glyph is missing.
GlyphBitmap PlaceholderGlyph(int pixelSize);

}  // namespace Engine::Text
