#pragma once
// Rasterised glyphs packed into RGBA pages for the renderer to upload. Outline glyphs are white
// with coverage in alpha (the vertex colour tints them); colour glyphs keep their colours, with
// straight alpha, scaled from the font's bitmap strike to the size asked for. A glyph is
// rasterised once per face and pixel size; a full page starts another. Pixel rows run from the
// bottom up, like every texture of the engine.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/rendering/pixel_buffer.h"
#include "engine/text/font_face.h"

namespace Engine::Text {

struct AtlasGlyph {
    int page = 0;
    // Pixels of the page; empty for glyphs that draw nothing (spaces).
    int x = 0, y = 0, width = 0, height = 0;
    // Bitmap's top-left corner from the pen on the baseline, in raster pixels (y up).
    float left = 0, top = 0;
    // Raster pixels per bitmap pixel (above 1 for colour glyphs asked for beyond their strike).
    float scale = 1;
    bool color = false;
};

class GlyphAtlas {
  public:
    static constexpr int kMaxPixelSize = 256;

    explicit GlyphAtlas(int pageSize = 1024, int padding = 2);

    // `face` absent, or a glyph the face cannot render, gives the placeholder box.
    const AtlasGlyph& Get(const FontFace* face, std::uint32_t glyph, int pixelSize);

    int PageCount() const noexcept { return static_cast<int>(_pages.size()); }
    const PixelBuffer& Page(int page) const { return _pages.at(page).pixels; }
    // Grows whenever glyphs are added to the page: the renderer re-uploads on a change.
    std::uint64_t PageVersion(int page) const { return _pages.at(page).version; }
    int RasterisedCount() const noexcept { return _rasterised; }

  private:
    struct Shelf {
        int y, height, x;
    };
    struct AtlasPage {
        PixelBuffer pixels;
        std::vector<Shelf> shelves;
        int top = 0;
        std::uint64_t version = 0;
    };
    struct Bitmap;

    AtlasGlyph Place(const Bitmap& bitmap);
    bool Reserve(AtlasPage& page, int width, int height, int& x, int& y);

    int _pageSize;
    int _padding;
    std::vector<AtlasPage> _pages;
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs;
    int _rasterised = 0;
};

}  // namespace Engine::Text
