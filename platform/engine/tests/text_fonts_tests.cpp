/*
 * Checks which font faces text ends up with: families looked up in the library, a chain that
 * replaces a missing family, and a chain with no usable font. Layouts run through each chain and
 * their quads show the face and glyph chosen. LogCapture is created before the chain because the
 * error is logged while the chain is built.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "text_test_support.h"

namespace Engine::Text {
namespace {

using Testing::Library;
using Testing::Settings;

TEST(TextFonts, FontconfigFindsTheInstalledFamiliesAndNotOthers) {
    EXPECT_NE(Library().Find("Noto Sans", false), nullptr);
    EXPECT_NE(Library().Find("DejaVu Sans", true), nullptr);
    EXPECT_TRUE(Library().Find("Noto Color Emoji", false)->IsColor());
    EXPECT_EQ(Library().Find("No Such Family Anywhere", false), nullptr);
    // Comparing pointers shows that case is ignored and that both spellings give the same face
    // object.
    EXPECT_EQ(Library().Find("Noto Sans", false), Library().Find("noto sans", false));
}

TEST(TextFonts, AMissingFamilyFallsBackWithOneError) {
    LogCapture log;
    FontChain chain(Library(), {.family = "No Such Family Anywhere"});
    EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "No Such Family Anywhere"));
    GlyphAtlas atlas;
    TextLayout layout = LayoutText(Settings("Hello"), chain, atlas);
    ASSERT_EQ(layout.quads.size(), 5u);
    EXPECT_EQ(layout.quads[0].face->Family(), "Noto Sans");
    // Still one entry after the layout, so using the chain does not report the missing family
    // again.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(TextFonts, NoFontAtAllShowsPlaceholderBoxes) {
    LogCapture log;
    // The fallbacks are emptied explicitly; left out, they would keep their default and Noto Sans
    // would step in.
    FontChain chain(Library(), {.family = "No Such Family", .fallbacks = {}, .emojiFamily = "No Such Emoji"});
    EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
    GlyphAtlas atlas;
    TextLayout layout = LayoutText(Settings("ab c\nd"), chain, atlas);
    // Boxes stand for a, b, c and d; the space and the newline get none.
    ASSERT_EQ(layout.quads.size(), 4u);
    ASSERT_EQ(layout.lines.size(), 2u);
    for (const GlyphQuad& quad : layout.quads) {
        EXPECT_EQ(quad.face, nullptr);
        EXPECT_GT(quad.rect.width, 0);
        EXPECT_GT(quad.rect.height, 0);
    }
    EXPECT_LT(layout.quads[0].rect.XMax(), layout.quads[1].rect.x + 0.01f);
    EXPECT_EQ(atlas.RasterisedCount(), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(TextFonts, EachFamilyShapesTheSameWordsWithItsOwnGlyphs) {
    GlyphAtlas atlas;
    // Cyrillic: fonts often share the glyph order of ASCII, not of other scripts.
    const std::string_view text = "Ёжик пьёт";
    const std::u32string codePoints = U"Ёжик пьёт";
    // Noto Sans comes again after DejaVu Sans, with the glyphs of both already in the shared
    // atlas.
    for (const char* family : {"Noto Sans", "DejaVu Sans", "Noto Sans"}) {
        SCOPED_TRACE(family);
        FontChain chain(Library(), {.family = family});
        TextLayout layout = LayoutText(Settings(text), chain, atlas);
        ASSERT_EQ(layout.quads.size(), 8u);
        for (const GlyphQuad& quad : layout.quads) {
            EXPECT_EQ(quad.face->Family(), family);
            // Each letter is one code point, so the character index of a quad also indexes
            // codePoints.
            EXPECT_EQ(quad.glyph, quad.face->GlyphFor(codePoints[quad.character]));
        }
    }
}

}  // namespace
}  // namespace Engine::Text
