/*
 * Checks how laid-out text fills the glyph atlas. LayoutText asks the atlas for glyphs as it
 * places quads, so each test passes one atlas through one or more layouts and then reads its
 * counters and pages. The atlas keeps its glyphs between calls, so the expected counts accumulate
 * and depend on call order.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "text_test_support.h"

namespace Engine::Text {
namespace {

using Testing::Fonts;
using Testing::Settings;

TEST(TextAtlas, RasterisesAGlyphOncePerFaceAndSize) {
    GlyphAtlas atlas;
    LayoutText(Settings("abab"), Fonts(), atlas);
    EXPECT_EQ(atlas.RasterisedCount(), 2);
    LayoutText(Settings("ba"), Fonts(), atlas);
    EXPECT_EQ(atlas.RasterisedCount(), 2);
    TextSettings bigger = Settings("ab");
    bigger.fontSize = 30;
    LayoutText(bigger, Fonts(), atlas);
    // A new size adds its own a and b, 2 + 2 = 4; the bold a then makes 5.
    EXPECT_EQ(atlas.RasterisedCount(), 4);
    LayoutText(Settings("<b>a</b>"), Fonts(), atlas);
    EXPECT_EQ(atlas.RasterisedCount(), 5);
}

TEST(TextAtlas, AFullPageStartsAnotherAndGlyphsNeverOverlap) {
    GlyphAtlas atlas(64, 2);
    // No visible character repeats, since a repeated one could reuse the same pixels and fail the
    // overlap check.
    TextSettings settings = Settings("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 😀");
    settings.fontSize = 24;
    TextLayout layout = LayoutText(settings, Fonts(), atlas);
    EXPECT_GT(atlas.PageCount(), 1);
    std::set<std::tuple<int, int, int>> used;  // page, x, y of every pixel
    for (const GlyphQuad& quad : layout.quads) {
        const int size = atlas.Page(quad.page).Width();
        // uv is a fraction of the page, so rounding recovers the whole pixel where truncation
        // could land one short.
        const int x0 = static_cast<int>(std::lround(quad.uv.x * size)),
                  y0 = static_cast<int>(std::lround(quad.uv.y * size));
        const int w = static_cast<int>(std::lround(quad.uv.width * size)),
                  h = static_cast<int>(std::lround(quad.uv.height * size));
        EXPECT_GE(x0, 2);
        EXPECT_GE(y0, 2);
        EXPECT_LE(x0 + w, size - 2);
        EXPECT_LE(y0 + h, size - 2);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                EXPECT_TRUE(used.emplace(quad.page, x, y).second) << quad.character;
    }
    for (int page = 0; page < atlas.PageCount(); ++page) EXPECT_GT(atlas.PageVersion(page), 0u);
}

}  // namespace
}  // namespace Engine::Text
