/*
 * Lays the sprites out in rows, copies their premultiplied pixels into one sheet, converts that to
 * straight alpha and writes it flipped into the image, along with a JSON list of where each sprite
 * lies. Layout and copying count y from the top; the image and the JSON rectangles count it from
 * the bottom. Placed points into the caller's vector, which therefore has to stay unchanged while
 * Pack runs.
 */
#include "sheet_packer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace UiKit {

namespace {

constexpr int kGap = 2;

struct Placed {
    const KitSprite* sprite;
    int x, y;  // top-left, y down
};

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Straight-alpha pixels, y down, with the transparent ones coloured from their neighbours.
std::vector<Rgba> Unpremultiply(const std::vector<Rgba>& premultiplied, int width, int height) {
    std::vector<Rgba> out(premultiplied.size());
    std::vector<bool> known(premultiplied.size());
    for (std::size_t i = 0; i < premultiplied.size(); ++i) {
        const Rgba p = premultiplied[i];
        // Below half a step of an 8-bit channel the pixel counts as transparent, which also keeps
        // the division away from zero.
        if (p.a > 0.5f / 255) {
            out[i] = {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
            known[i] = true;
        }
    }
    for (int pass = 0; pass < 4; ++pass) {
        // Newly coloured pixels go into a copy, so they become sources only in the next pass.
        // Colour thus spreads one pixel per pass in all directions, whatever the scan order, and
        // the alpha stays 0.
        auto next = known;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * width + x);
                if (known[i]) continue;
                float r = 0, g = 0, b = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const std::size_t j = static_cast<std::size_t>(ny * width + nx);
                        if (!known[j]) continue;
                        r += out[j].r, g += out[j].g, b += out[j].b, ++n;
                    }
                if (n == 0) continue;
                out[i] = {r / n, g / n, b / n, 0};
                next[i] = true;
            }
        known = std::move(next);
    }
    return out;
}

}  // namespace

PackedSheet Pack(const std::vector<KitSprite>& sprites, const std::string& imageName, int width) {
    std::vector<const KitSprite*> order;
    for (const auto& sprite : sprites) order.push_back(&sprite);
    std::stable_sort(order.begin(), order.end(), [](const KitSprite* a, const KitSprite* b) {
        return a->picture.Height() > b->picture.Height();
    });
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const KitSprite* sprite : order) {
        const int w = sprite->picture.Width(), h = sprite->picture.Height();
        // With a width of 1024, a 192 wide picture at x = 1000 would need 1194, so it starts a new
        // row. A picture may be at most width - 2 * kGap wide.
        if (x + w + kGap > width) {
            x = kGap;
            y += rowHeight + 2 * kGap;
            rowHeight = 0;
        }
        placed.push_back({sprite, x, y});
        x += w + 2 * kGap;
        rowHeight = std::max(rowHeight, h);
    }
    // The height is the smallest power of two that holds the last row and its gap: 1124 rows
    // needed give 2048.
    int height = 1;
    while (height < y + rowHeight + kGap) height *= 2;

    std::vector<Rgba> pixels(static_cast<std::size_t>(width * height));
    for (const auto& p : placed) {
        const Picture& picture = p.sprite->picture;
        // Each picture with its edge pixels repeated into the gap around it.
        for (int dy = -kGap; dy < picture.Height() + kGap; ++dy)
            for (int dx = -kGap; dx < picture.Width() + kGap; ++dx) {
                // Clamping repeats the border pixels. Placement keeps kGap free on every side, so
                // the writes stay within the sheet.
                const int sx = std::clamp(dx, 0, picture.Width() - 1),
                          sy = std::clamp(dy, 0, picture.Height() - 1);
                pixels[static_cast<std::size_t>((p.y + dy) * width + p.x + dx)] = picture.At(sx, sy);
            }
    }
    const auto straight = Unpremultiply(pixels, width, height);
    PackedSheet sheet{Engine::PixelBuffer(width, height), {}};
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const Rgba c = straight[static_cast<std::size_t>(row * width + column)];
            // The sheet's rows run from the bottom.
            sheet.image.Set(column, height - 1 - row,
                            Engine::Color32(Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)));
        }

    nlohmann::ordered_json document;
    document["version"] = 1;
    document["image"] = imageName;
    // ordered_json keeps its keys in a vector, so adding another key to the document while `list`
    // is in use would invalidate the reference.
    auto& list = document["sprites"] = nlohmann::ordered_json::array();
    // Sorting by name affects only the list, as the positions are already fixed.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.sprite->name < b.sprite->name; });
    for (const auto& p : placed) {
        const Picture& picture = p.sprite->picture;
        const auto& border = p.sprite->border;
        // The rectangle's y is its bottom edge from below: a picture 480 high placed at y = 2 on a
        // 2048 sheet gets 2048 - 2 - 480 = 1566.
        list.push_back({{"name", p.sprite->name},
                        {"rect", {p.x, height - p.y - picture.Height(), picture.Width(), picture.Height()}},
                        {"border", {border[0], border[1], border[2], border[3]}},
                        {"pivot", {0.5, 0.5}},
                        {"pixelsPerUnit", 100}});
    }
    sheet.document = document.dump(2) + "\n";
    return sheet;
}

}  // namespace UiKit
