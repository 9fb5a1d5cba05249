/*
 * Rasterises a glyph the first time a face and size ask for it and packs the picture into square
 * pages. Get looks in the cache, and on a miss takes the rasterised bitmap or a placeholder and
 * has Place copy it to the last page and note its position. A page's version grows with each glyph
 * written, so a copy of its pixels can be recognised as out of date.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "text/glyph_raster.h"

namespace Engine::Text {

struct GlyphAtlas::Bitmap : GlyphBitmap {};

GlyphAtlas::GlyphAtlas(int pageSize, int padding) : _pageSize(pageSize), _padding(std::max(0, padding)) {
    PixelBuffer::CheckSize(pageSize, pageSize);
}

const AtlasGlyph& GlyphAtlas::Get(const FontFace* face, std::uint32_t glyph, int pixelSize) {
    // Clamped before the key is built, so oversized requests share one entry. Face 3 at size 20
    // with glyph 5 gives (3 << 32) | (20 << 23) | 5.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Face 0 is the placeholder; glyph ids stay below 2^23, sizes below 2^9.
    const std::uint64_t key = (static_cast<std::uint64_t>(face ? face->Id() : 0) << 32) |
                              (static_cast<std::uint64_t>(pixelSize) << 23) | (glyph & 0x7FFFFF);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Bitmap bitmap;
    if (!face || !RasteriseGlyph(*face, glyph, pixelSize, bitmap))
        static_cast<GlyphBitmap&>(bitmap) = PlaceholderGlyph(pixelSize);
    // Counts cache misses, placeholders included.
    ++_rasterised;
    return _glyphs.emplace(key, Place(bitmap)).first->second;
}

AtlasGlyph GlyphAtlas::Place(const Bitmap& bitmap) {
    AtlasGlyph placed;
    // Offsets are in bitmap pixels; the scale turns them into pixels at the requested size.
    placed.left = bitmap.left * bitmap.scale;
    placed.top = bitmap.top * bitmap.scale;
    placed.scale = bitmap.scale;
    placed.color = bitmap.color;
    // Blank glyphs such as a space are cached too, but take no room on a page.
    if (bitmap.width == 0 || bitmap.height == 0) return placed;
    const int maxSide = _pageSize - 2 * _padding;
    // Cropped to what an empty page can hold: with a page of 256 and padding of 2, at most 252 on
    // a side.
    const int width = std::min(bitmap.width, maxSide), height = std::min(bitmap.height, maxSide);
    int x = 0, y = 0;
    // Only the newest page is tried; gaps left on earlier ones stay unused.
    if (_pages.empty() || !Reserve(_pages.back(), width, height, x, y)) {
        _pages.push_back(AtlasPage{PixelBuffer(_pageSize, _pageSize), {}, 0, 0});
        Reserve(_pages.back(), width, height, x, y);
    }
    AtlasPage& page = _pages.back();
    // Bitmap rows run from the top, page rows from the bottom.
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            page.pixels.Set(x + col, y + height - 1 - row,
                            bitmap.pixels[static_cast<std::size_t>(row) * bitmap.width + col]);
    ++page.version;
    placed.page = static_cast<int>(_pages.size()) - 1;
    placed.x = x;
    placed.y = y;
    placed.width = width;
    placed.height = height;
    return placed;
}

// Shelf packing: the lowest shelf tall enough (and not much taller) with room, else a new shelf,
// else any shelf with room.
bool GlyphAtlas::Reserve(AtlasPage& page, int width, int height, int& x, int& y) {
    const int w = width + 2 * _padding, h = height + 2 * _padding;
    // Gives the corner inside the padding and moves the shelf's free edge right by the padded
    // width.
    auto take = [&](Shelf& shelf) {
        x = shelf.x + _padding;
        y = shelf.y + _padding;
        shelf.x += w;
        return true;
    };
    // The shelf may be at most a third taller than the glyph needs: a height of 20 takes 15 to 20,
    // while 14 fails as 56 < 60.
    for (Shelf& shelf : page.shelves)
        if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.x + w <= _pageSize) return take(shelf);
    if (page.top + h <= _pageSize && w <= _pageSize) {
        page.shelves.push_back({page.top, h, 0});
        page.top += h;
        return take(page.shelves.back());
    }
    // With no height left for a new shelf, wasted space above the glyph is better than another
    // page.
    for (Shelf& shelf : page.shelves)
        if (h <= shelf.height && shelf.x + w <= _pageSize) return take(shelf);
    return false;
}

}  // namespace Engine::Text
