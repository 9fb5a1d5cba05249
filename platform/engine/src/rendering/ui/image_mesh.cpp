/*
 * Turns images into textured triangles in their rect's local space. AddImage chooses by the
 * image's type: sliced and tiled images are cut into several quads, filled ones go to AddFilled,
 * and the rest become one quad. With a sprite, texture coordinates start from SpriteUv, the
 * sprite's share of its texture. Raw images skip all this and bring their own coordinates.
 */
#include "rendering/ui/image_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/rendering/texture.h"
#include "rendering/ui/fill_mesh.h"

namespace Engine::UiDraw {
namespace {

using Type = UI::Image::Type;

// Shrinks one side of the rect to match the sprite's aspect and shares the spare room out by the
// pivot. A square sprite in a 200 by 100 rect becomes 100 wide, and a pivot of 0.5 moves it 50 to
// the right. Empty sizes return the rect unchanged, which keeps the divisions below away from
// zero.
Rect FitAspect(Rect rect, const Sprite& sprite) {
    if (sprite.rect.width <= 0 || sprite.rect.height <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const float aspect = sprite.rect.width / sprite.rect.height;
    Rect fitted = rect;
    if (rect.width / rect.height > aspect) {
        fitted.width = rect.height * aspect;
        fitted.x = rect.x + (rect.width - fitted.width) * sprite.pivot.x;
    } else {
        fitted.height = rect.width / aspect;
        fitted.y = rect.y + (rect.height - fitted.height) * sprite.pivot.y;
    }
    return fitted;
}

// Edges of the three columns or rows of a nine-slice along one axis: outer, inner, inner, outer.
std::array<float, 4> Slices(float low, float size, float borderLow, float borderHigh) {
    const float borders = borderLow + borderHigh;
    // Borders of 30 and 10 in a size of 20 shrink by 0.5 to 15 and 5. Both inner edges then meet
    // at low + 15, so the middle has no size and the edges never cross.
    if (borders > size && borders > 0) {
        const float shrink = size / borders;
        borderLow *= shrink;
        borderHigh *= shrink;
    }
    return {low, low + borderLow, low + size - borderHigh, low + size};
}

// Borders are stored in sprite pixels as left, bottom, right, top, and are scaled to local units
// for the positions.
void AddSliced(Vertices& out, const UI::Image& image, const Sprite& sprite, Rect rect, Color color) {
    const float unitsPerPixel = 1 / (image.PixelsPerUnit() * image.PixelsPerUnitMultiplier());
    const Vector4 border = sprite.border;
    const auto xs = Slices(rect.XMin(), rect.width, border.x * unitsPerPixel, border.z * unitsPerPixel);
    const auto ys = Slices(rect.YMin(), rect.height, border.y * unitsPerPixel, border.w * unitsPerPixel);
    const Rect uv = SpriteUv(sprite);
    // Texture coordinates per sprite pixel. They use the full border even when Slices has shrunk
    // it, so a small rect shows the whole border squeezed and not a cut piece of it.
    const float du = sprite.rect.width > 0 ? uv.width / sprite.rect.width : 0;
    const float dv = sprite.rect.height > 0 ? uv.height / sprite.rect.height : 0;
    const std::array<float, 4> us{uv.x, uv.x + border.x * du, uv.x + uv.width - border.z * du,
                                  uv.x + uv.width};
    const std::array<float, 4> vs{uv.y, uv.y + border.y * dv, uv.y + uv.height - border.w * dv,
                                  uv.y + uv.height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !image.FillCenter()) continue;
            const Rect part = Rect::MinMaxRect(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            // Columns or rows without a border, or squeezed to nothing, add no triangles.
            if (part.width <= 0 || part.height <= 0) continue;
            AddQuad(out, part, Rect::MinMaxRect(us[column], vs[row], us[column + 1], vs[row + 1]), color);
        }
    }
}

void AddTiled(Vertices& out, const UI::Image& image, const Sprite& sprite, Rect rect, Color color) {
    const float unitsPerPixel = 1 / (image.PixelsPerUnit() * image.PixelsPerUnitMultiplier());
    const float tileWidth = sprite.rect.width * unitsPerPixel,
                tileHeight = sprite.rect.height * unitsPerPixel;
    const Rect uv = SpriteUv(sprite);
    // A tile without size would never move the loops below forward.
    if (tileWidth <= 0 || tileHeight <= 0) return AddQuad(out, rect, uv, color);
    // Past this many tiles one stretched quad is drawn instead (a tiny sprite in a large rect).
    constexpr float kMostTiles = 16384;
    if ((rect.width / tileWidth) * (rect.height / tileHeight) > kMostTiles)
        return AddQuad(out, rect, uv, color);
    for (float y = rect.YMin(); y < rect.YMax(); y += tileHeight) {
        const float height = std::min(tileHeight, rect.YMax() - y);
        for (float x = rect.XMin(); x < rect.XMax(); x += tileWidth) {
            // The last column is cut, and its texture width with it: 32 wide tiles in a rect of 80
            // give two whole tiles and one of 16 that shows half of the sprite.
            const float width = std::min(tileWidth, rect.XMax() - x);
            AddQuad(out, Rect(x, y, width, height),
                    Rect(uv.x, uv.y, uv.width * width / tileWidth, uv.height * height / tileHeight), color);
        }
    }
}

}  // namespace

// A 64 by 32 sprite at (32, 0) in a 128 by 128 texture gives {0.25, 0, 0.5, 0.25}.
Rect SpriteUv(const Sprite& sprite) {
    if (!sprite.texture || sprite.rect.width <= 0 || sprite.rect.height <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(sprite.texture->Width()),
                h = static_cast<float>(sprite.texture->Height());
    return {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
}

void AddImage(Vertices& out, const UI::Image& image, Rect rect, Color color) {
    const auto sprite = image.ActiveSprite();
    if (!sprite) return AddQuad(out, rect, {0, 0, 1, 1}, color);
    switch (image.GetType()) {
        case Type::Sliced:
            // Without a border there is nothing to slice, so the image falls through to the single
            // quad at the end.
            if (sprite->border != Vector4()) return AddSliced(out, image, *sprite, rect, color);
            break;
        case Type::Tiled:
            return AddTiled(out, image, *sprite, rect, color);
        case Type::Filled: {
            // The fit comes before the fill, so the amount measures the fitted picture and not the
            // empty room around it.
            const Rect area = image.PreserveAspect() ? FitAspect(rect, *sprite) : rect;
            const Fill fill{image.GetFillMethod(), image.FillAmount(), image.FillOrigin(),
                            image.FillClockwise()};
            return AddFilled(out, fill, area, SpriteUv(*sprite), color);
        }
        case Type::Simple:
            break;
    }
    // Sliced images without a border arrive here too, and they stretch whatever their aspect
    // setting says.
    const bool keepAspect = image.PreserveAspect() && image.GetType() == Type::Simple;
    AddQuad(out, keepAspect ? FitAspect(rect, *sprite) : rect, SpriteUv(*sprite), color);
}

void AddRawImage(Vertices& out, const UI::RawImage& image, Rect rect, Color color) {
    AddQuad(out, rect, image.UvRect(), color);
}

}  // namespace Engine::UiDraw
