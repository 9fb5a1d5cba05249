/*
 * Draws one glyph with FreeType into a bitmap of straight-alpha colours whose rows run from the
 * top. RasteriseGlyph sets the size, loads and renders the glyph, then copies grey or one-bit
 * coverage, or shrinks a colour picture. The result's offsets are in its own pixels, and its scale
 * tells how far it must still be enlarged to reach the requested size. The face's current size and
 * glyph slot are changed on the way, so calls on one face must not overlap.
 */
#include "text/glyph_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/font_native.h"

namespace Engine::Text {

namespace {

// The smallest strike at least as large as the size, or the largest there is.
int ChooseStrike(FT_Face face, int pixelSize) {
    // Starting at 0 needs at least one strike, which SetSize checks. With strikes 32, 64 and 48,
    // size 40 moves from 32 to 64 and then to 48, while size 100 stops at 64.
    int best = 0;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        // FreeType gives this size in 64ths of a pixel.
        const int ppem = static_cast<int>(face->available_sizes[i].y_ppem >> 6);
        const int bestPpem = static_cast<int>(face->available_sizes[best].y_ppem >> 6);
        const bool bestLarge = bestPpem >= pixelSize;
        if ((ppem >= pixelSize && (!bestLarge || ppem < bestPpem)) || (!bestLarge && ppem > bestPpem))
            best = i;
    }
    return best;
}

bool SetSize(FontFace::Native& native, int pixelSize) {
    if (native.pixelSize == pixelSize) return true;
    FT_Face face = native.face;
    FT_Error error = 0;
    // A bitmap-only face cannot take a free size, only one of its strikes; RasteriseGlyph makes up
    // the difference by scaling.
    if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0)
        error = FT_Select_Size(face, ChooseStrike(face, pixelSize));
    else
        error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // After a failure 0 is remembered, which matches no size of 1 or more, so the next call sets
    // the size again.
    native.pixelSize = error == 0 ? pixelSize : 0;
    return error == 0;
}

// Takes the channels in FreeType's BGRA order. Adding a / 2 rounds to nearest: a channel of 64 at
// alpha 128 becomes (16320 + 64) / 128 = 128.
Color32 Unpremultiply(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a) {
    // Also keeps the division below from dividing by zero.
    if (a == 0) return {0, 0, 0, 0};
    auto channel = [a](std::uint32_t c) {
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return {channel(r), channel(g), channel(b), static_cast<std::uint8_t>(a)};
}

// Box-filters a premultiplied BGRA bitmap down by `factor` (<= 1).
void ScaleColorBitmap(const FT_Bitmap& bitmap, float factor, GlyphBitmap& out) {
    const int srcW = static_cast<int>(bitmap.width), srcH = static_cast<int>(bitmap.rows);
    out.width = std::max(1, static_cast<int>(std::lround(srcW * factor)));
    out.height = std::max(1, static_cast<int>(std::lround(srcH * factor)));
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, Color32{});
    // Source pixels per result pixel: a factor of 0.5 gives a step of 2, so result column 3
    // averages source columns 6 and 7.
    const float step = 1.0f / factor;
    for (int y = 0; y < out.height; ++y) {
        // At least one source row is taken where the bounds round to the same row, and the end
        // stays inside the bitmap.
        const int y0 = static_cast<int>(y * step),
                  y1 = std::min(srcH, std::max(y0 + 1, static_cast<int>((y + 1) * step)));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = static_cast<int>(x * step),
                      x1 = std::min(srcW, std::max(x0 + 1, static_cast<int>((x + 1) * step)));
            std::uint32_t sum[4] = {0, 0, 0, 0}, count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                // The pitch is signed, negative when rows are stored bottom-up, so the offset is
                // computed as a signed number.
                const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(sy) * bitmap.pitch;
                for (int sx = x0; sx < x1; ++sx, ++count)
                    for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
            }
            // Rounding can put a block past the bitmap's edge; that pixel stays transparent.
            if (count == 0) continue;
            // The averages are taken while still premultiplied, so transparent pixels do not bleed
            // their colour into the edges.
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                Unpremultiply(sum[0] / count, sum[1] / count, sum[2] / count, sum[3] / count);
        }
    }
}

void CopyCoverage(const FT_Bitmap& bitmap, GlyphBitmap& out) {
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, Color32{});
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            // One-bit rows hold eight pixels a byte, highest bit first: x = 10 is byte 1, shifted
            // right by 5.
            std::uint8_t alpha = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                                     : row[x];
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = {255, 255, 255, alpha};
        }
    }
}

}  // namespace

// False makes the atlas use a placeholder; true with an empty bitmap means the glyph has no
// picture.
bool RasteriseGlyph(const FontFace& fontFace, std::uint32_t glyph, int pixelSize, GlyphBitmap& out) {
    FontFace::Native& native = fontFace.GetNative();
    if (!SetSize(native, pixelSize)) return false;
    FT_Face face = native.face;
    const FT_Int32 flags = native.color ? FT_LOAD_COLOR : FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(face, glyph, flags) != 0) return false;
    // Embedded bitmaps arrive already drawn; only other formats need rendering.
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    // This lives in the face's glyph slot, which the next load overwrites, so the pixels are
    // copied out before returning.
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    out = GlyphBitmap{};
    if (bitmap.width == 0 || bitmap.rows == 0) return true;
    float factor = 1;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        const float strike = static_cast<float>(face->size->metrics.y_ppem);
        // Pictures are only ever shrunk here. From a strike of 109, size 40 gives a factor of
        // about 0.37 and a scale of 1; size 218 keeps factor 1 and leaves a scale of 2.
        factor = strike > 0 ? std::min(1.0f, pixelSize / strike) : 1.0f;
        ScaleColorBitmap(bitmap, factor, out);
        out.color = true;
        out.scale = strike > 0 ? pixelSize / (strike * factor) : 1.0f;
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        CopyCoverage(bitmap, out);
    } else {
        return false;
    }
    // FreeType measures the offsets in strike pixels, so they shrink along with the picture.
    out.left = static_cast<float>(face->glyph->bitmap_left) * factor;
    out.top = static_cast<float>(face->glyph->bitmap_top) * factor;
    return true;
}

// Draws a hollow box standing on the baseline, as its top equals its height. Size 28 gives 14 by
// 19 pixels with a line of 2; the minimum of 3 leaves a hole even at size 1.
GlyphBitmap PlaceholderGlyph(int pixelSize) {
    GlyphBitmap box;
    box.width = std::max(3, pixelSize / 2);
    box.height = std::max(3, pixelSize * 7 / 10);
    box.top = static_cast<float>(box.height);
    box.left = std::max(1.0f, pixelSize / 16.0f);
    const int line = std::max(1, pixelSize / 14);
    box.pixels.assign(static_cast<std::size_t>(box.width) * box.height, Color32{});
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            if (x < line || y < line || x >= box.width - line || y >= box.height - line)
                box.pixels[static_cast<std::size_t>(y) * box.width + x] = {255, 255, 255, 255};
    return box;
}

}  // namespace Engine::Text
