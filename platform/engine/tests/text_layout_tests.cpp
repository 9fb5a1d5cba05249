/*
 * Checks text layout from settings to positioned quads: wrapping, alignment, spacing, rich text
 * tags, emoji, best fit, partial reveal and broken UTF-8. Tests build TextSettings, run LayoutText
 * with the shared font chain and a local atlas, then inspect the lines and quads. Characters are
 * counted after tags are removed, and spaces and newlines take an index but no quad, so character
 * and quad counts differ. The y axis points up, so a line's top is greater than its bottom. The
 * emoji tests also read atlas pixels back through the uv of the quads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/mathf.h"
#include "text_test_support.h"

namespace Engine::Text {
namespace {

using Testing::Fonts;
using Testing::Settings;
using Testing::Slice;
using UI::TextAnchor;

// Slack for float rounding when edges are compared, in the units of the rect.
constexpr float kEdge = 0.01f;

TEST(TextLayout, WrapsAtSpacesAndBreaksWordsLongerThanTheLine) {
    GlyphAtlas atlas;
    // The huge width rules out wrapping, so this is the width of both words on one line. One unit
    // more holds two words but not a third, whatever the font's real metrics.
    const float twoWords = MeasureText(Settings("aaa bbb"), Fonts(), 1e9f).x;
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Spaces at a break stay with the line they end, and a final newline opens an empty last line.
    // An empty list means that only a break somewhere is expected, as the break points inside a
    // long word depend on the font.
    const Case cases[] = {
        {"aaa bbb ccc", twoWords + 1, {"aaa bbb ", "ccc"}},
        {"aaa bbb   ccc", twoWords + 1, {"aaa bbb   ", "ccc"}},
        {"aaa\nbbb", 1000, {"aaa\n", "bbb"}},
        {"aaa\n", 1000, {"aaa\n", ""}},
        {"aaaaaaaaaaaaaaaaaaaa", twoWords / 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings settings = Settings(c.text, c.width);
        TextLayout layout = LayoutText(settings, Fonts(), atlas);
        if (c.lines.empty()) {
            EXPECT_GT(layout.lines.size(), 1u);
        } else {
            ASSERT_EQ(layout.lines.size(), c.lines.size());
            for (std::size_t i = 0; i < c.lines.size(); ++i)
                EXPECT_EQ(Slice(c.text, layout.lines[i].first, layout.lines[i].end), c.lines[i]);
        }
        // Three trailing spaces are wider than the one spare unit in the second case, so left and
        // right must not count them in full.
        for (const TextLine& line : layout.lines) EXPECT_LE(line.right - line.left, c.width + kEdge);
        // With wrapping off only newlines break lines: "aaa\n" has one newline and gives two
        // lines.
        settings.wordWrapping = false;
        EXPECT_EQ(LayoutText(settings, Fonts(), atlas).lines.size(),
                  std::count(c.text, c.text + std::strlen(c.text), '\n') + 1u);
    }
}

TEST(TextLayout, AlignsLinesAndTheBlockInTheRect) {
    GlyphAtlas atlas;
    const Rect rect(10, 20, 300, 400);
    struct Case {
        TextAnchor anchor;
        int horizontal;  // -1 left, 0 centre, 1 right
        int vertical;    // 1 upper, 0 middle, -1 lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, -1, 1},  {TextAnchor::UpperCenter, 0, 1},  {TextAnchor::UpperRight, 1, 1},
        {TextAnchor::MiddleLeft, -1, 0}, {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::MiddleRight, 1, 0},
        {TextAnchor::LowerLeft, -1, -1}, {TextAnchor::LowerCenter, 0, -1}, {TextAnchor::LowerRight, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextSettings settings = Settings("short\na much longer line of text here");
        settings.rect = rect;
        settings.alignment = c.anchor;
        TextLayout layout = LayoutText(settings, Fonts(), atlas);
        ASSERT_EQ(layout.lines.size(), 2u);
        // The edge the anchor names: left, centre or right; top, middle or bottom.
        auto pick = [](int side, float low, float centre, float high) {
            // The sign picks the value: -1 gives low, 0 centre and 1 high. Upper therefore
            // compares the block's top with YMax, since y grows upwards.
            return side < 0 ? low : side > 0 ? high : centre;
        };
        // Lines are aligned one by one, so the short line must touch the named edge itself and not
        // just follow the long one.
        for (const TextLine& line : layout.lines)
            EXPECT_NEAR(pick(c.horizontal, line.left, (line.left + line.right) / 2, line.right),
                        pick(c.horizontal, rect.x, rect.Center().x, rect.XMax()), kEdge);
        // Vertically the two lines move as one block, from the top of the first to the bottom of
        // the last.
        const float top = layout.lines.front().top, bottom = layout.lines.back().bottom;
        EXPECT_NEAR(pick(c.vertical, bottom, (top + bottom) / 2, top),
                    pick(c.vertical, rect.YMin(), rect.Center().y, rect.YMax()), kEdge);
        EXPECT_GT(layout.lines[0].baseline, layout.lines[1].baseline);
        for (const GlyphQuad& quad : layout.quads) {
            // Glyph boxes may overhang the line's edges a little, hence the two units of slack.
            EXPECT_GE(quad.rect.x, rect.x - 2);
            EXPECT_LE(quad.rect.XMax(), rect.XMax() + 2);
        }
    }
}

TEST(TextLayout, LineSpacingAndPreferredSize) {
    GlyphAtlas atlas;
    TextSettings settings = Settings("one two three four five six", 100);
    TextLayout single = LayoutText(settings, Fonts(), atlas);
    settings.lineSpacing = 2;
    TextLayout doubled = LayoutText(settings, Fonts(), atlas);
    ASSERT_GT(single.lines.size(), 2u);
    // The first baseline is the higher one, so the difference is positive.
    const float gap = single.lines[0].baseline - single.lines[1].baseline;
    EXPECT_NEAR(doubled.lines[0].baseline - doubled.lines[1].baseline, 2 * gap, kEdge);
    EXPECT_NEAR(single.preferredHeight, single.lines.front().top - single.lines.back().bottom, kEdge);
    // The preferred width is that of the unwrapped text, so it exceeds the 100 units the lines
    // were wrapped to; the preferred height is that of the wrapped block.
    EXPECT_GT(single.preferredWidth, 100);
    // The settings have double line spacing by now, which must leave the width unchanged.
    EXPECT_NEAR(MeasureText(settings, Fonts(), 1e9f).x, single.preferredWidth, kEdge);
}

TEST(TextLayout, RichTextTagsStyleTheCharactersAndAreNotShown) {
    GlyphAtlas atlas;
    TextSettings settings = Settings("<color=#ff0000>red</color> <b>bold</b> <size=40>big</size> plain");
    TextLayout layout = LayoutText(settings, Fonts(), atlas);
    // The shown text is "red bold big plain": 3 + 4 + 3 + 5 letters make 15 quads, and the three
    // spaces bring the count to 18.
    EXPECT_EQ(layout.characterCount, 18);
    ASSERT_EQ(layout.quads.size(), 15u);
    // Finds a quad by character index, because skipped spaces shift quad positions: character 4,
    // the b of bold, is quad 3. The character must have a quad, or the end iterator would be
    // dereferenced.
    auto quadOf = [&](int character) {
        return *std::find_if(layout.quads.begin(), layout.quads.end(),
                             [character](const GlyphQuad& q) { return q.character == character; });
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(quadOf(i).color, Color::Red());
    EXPECT_EQ(quadOf(17).color, Color::White());
    // "b" of bold against "b" of big: the bold face, twice the size.
    EXPECT_NE(quadOf(4).face, quadOf(0).face);
    // The tolerance of a quarter covers the difference between the bold and the regular b.
    EXPECT_NEAR(quadOf(9).rect.height, 2 * quadOf(4).rect.height, 0.25f * quadOf(4).rect.height);

    settings.richText = false;
    // The markup is plain ASCII, so with tags off its byte count equals its character count.
    EXPECT_EQ(LayoutText(settings, Fonts(), atlas).characterCount, static_cast<int>(settings.text.size()));
}

TEST(TextLayout, MalformedTagsAreShownAsText) {
    GlyphAtlas atlas;
    const char* cases[] = {"<3 you", "a <b b", "<foo>x</foo>", "<color=red", "a<>b"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TextLayout layout = LayoutText(Settings(text), Fonts(), atlas);
        EXPECT_EQ(layout.characterCount, static_cast<int>(std::strlen(text)));
        // Anything that is not a valid tag keeps all its characters, brackets included, so only
        // spaces lack a quad.
        EXPECT_EQ(layout.quads.size(), static_cast<std::size_t>(std::count_if(
                                           text, text + std::strlen(text), [](char c) { return c != ' '; })));
    }
}

TEST(TextLayout, CyrillicIsShapedWithRealGlyphs) {
    GlyphAtlas atlas;
    TextLayout layout = LayoutText(Settings("Привет, мир! Ёж"), Fonts(), atlas);
    // Two spaces among the 15 characters leave 13 quads. The text's byte length would be larger,
    // as Cyrillic letters take two bytes each in UTF-8.
    EXPECT_EQ(layout.characterCount, 15);
    ASSERT_EQ(layout.quads.size(), 13u);
    for (const GlyphQuad& quad : layout.quads) {
        // Glyph 0 is the font's missing-glyph entry, so any other value means the face really has
        // the letter.
        EXPECT_NE(quad.glyph, 0u) << quad.character;
        EXPECT_FALSE(quad.face->IsColor());
    }
}

TEST(TextLayout, EmojiTakeTheColourFace) {
    GlyphAtlas atlas;
    ASSERT_NE(Fonts().Emoji(), nullptr);
    TextSettings settings = Settings("<color=#00ff0080>hi 😀 ❤️</color>");
    TextLayout layout = LayoutText(settings, Fonts(), atlas);
    // The variation selector joins the heart's cluster.
    EXPECT_EQ(layout.characterCount, 7);
    // The quads are h, i, the smiley and the heart, so the emoji are at 2 and 3. The seven
    // characters also include two spaces and the variation selector.
    ASSERT_EQ(layout.quads.size(), 4u);
    for (int i : {2, 3}) {
        const GlyphQuad& emoji = layout.quads[i];
        EXPECT_EQ(emoji.face, Fonts().Emoji());
        EXPECT_NE(emoji.glyph, 0u);
        // The text is green, yet red stays at 1: emoji take only the alpha of the text colour,
        // here 0x80 / 255, about 0.5.
        EXPECT_NEAR(emoji.color.r, 1, 1e-3f);
        EXPECT_NEAR(emoji.color.a, 0.5f, 0.01f);
        // Scaled to the text's size, not the strike's.
        EXPECT_LT(emoji.rect.height, 2 * settings.fontSize);
        EXPECT_GT(emoji.rect.height, 0.5f * settings.fontSize);
    }
    // The atlas holds its colours: some pixel of the face has colour, not just white coverage.
    const GlyphQuad& face = layout.quads[2];
    const PixelBuffer& page = atlas.Page(face.page);
    bool coloured = false;
    const int x0 = static_cast<int>(face.uv.x * page.Width()),
              y0 = static_cast<int>(face.uv.y * page.Height());
    for (int y = y0; y < y0 + static_cast<int>(face.uv.height * page.Height()); ++y)
        for (int x = x0; x < x0 + static_cast<int>(face.uv.width * page.Width()); ++x) {
            const Color32 p = page.Get(x, y);
            // The alpha limit skips faint edge pixels. Unequal channels mean a real colour, since
            // a coverage mask would hold equal ones.
            coloured |= p.a > 200 && (p.r != p.g || p.g != p.b);
        }
    EXPECT_TRUE(coloured);
}

// A growing interval. It starts inverted, so the first Add sets both ends; with nothing added,
// Center is infinity minus infinity, a NaN, which fails a nearness check.
struct Span {
    float left = Mathf::Infinity, right = -Mathf::Infinity;
    void Add(float low, float high) {
        left = std::min(left, low);
        right = std::max(right, high);
    }
    float Center() const { return (left + right) / 2; }
};

// Across, in the rect's units: the layout's quads, and the pixels they draw (alpha over a quarter).
std::pair<Span, Span> BoxesAndInk(const TextLayout& layout, const GlyphAtlas& atlas) {
    Span boxes, ink;
    for (const GlyphQuad& quad : layout.quads) {
        boxes.Add(quad.rect.x, quad.rect.XMax());
        const PixelBuffer& page = atlas.Page(quad.page);
        const int x0 = static_cast<int>(std::lround(quad.uv.x * page.Width())),
                  y0 = static_cast<int>(std::lround(quad.uv.y * page.Height())),
                  width = static_cast<int>(std::lround(quad.uv.width * page.Width())),
                  height = static_cast<int>(std::lround(quad.uv.height * page.Height()));
        // Rect units per atlas pixel, as a glyph may be stored larger than it is drawn: a quad 48
        // units wide over 96 pixels gives 0.5. Pixel column n then covers n * unit to (n + 1) *
        // unit from the quad's left edge.
        const float unit = quad.rect.width / static_cast<float>(width);
        for (int y = y0; y < y0 + height; ++y)
            for (int x = x0; x < x0 + width; ++x)
                if (page.Get(x, y).a > 64)
                    ink.Add(quad.rect.x + (x - x0) * unit, quad.rect.x + (x - x0 + 1) * unit);
    }
    return {boxes, ink};
}

// A label of an emoji alone (a round button's) shows it where its alignment says, as it does
// when the emoji sits between letters: the colour face's advance is as wide as its picture.
TEST(TextLayout, EmojiSitWhereTheAlignmentPutsThem) {
    GlyphAtlas atlas;
    const Rect rect(10, 20, 200, 100);
    // An emoji alone, the same with a variation selector, and one between letters. The selector
    // must not add width, or the picture would sit off centre.
    const char* texts[] = {"👗", "👗\uFE0F", "o🦕o"};
    const TextAnchor anchors[] = {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight};
    for (const char* text : texts)
        for (TextAnchor anchor : anchors) {
            SCOPED_TRACE(std::string(text) + " " + std::to_string(static_cast<int>(anchor)));
            TextSettings settings = Settings(text);
            settings.fontSize = 48;
            settings.rect = rect;
            settings.alignment = anchor;
            TextLayout layout = LayoutText(settings, Fonts(), atlas);
            ASSERT_EQ(layout.lines.size(), 1u);
            const auto [boxes, ink] = BoxesAndInk(layout, atlas);
            // The edge the alignment names, within the side bearings of the glyphs there.
            constexpr float kBearing = 3;
            if (anchor == TextAnchor::MiddleLeft) {
                EXPECT_NEAR(boxes.left, rect.x, kBearing);
            } else if (anchor == TextAnchor::MiddleRight) {
                EXPECT_NEAR(boxes.right, rect.XMax(), kBearing);
            } else {
                // The centre is judged by visible pixels, because a box with uneven empty margins
                // could be centred while its picture is not.
                EXPECT_NEAR(ink.Center(), rect.Center().x, 1.5f);
            }
            // The line's extent comes from the layout and the boxes from the pictures, so an
            // advance much wider than the emoji shows up here. Each end may differ by one bearing.
            EXPECT_NEAR(layout.lines[0].right - layout.lines[0].left, boxes.right - boxes.left, 2 * kBearing);
        }
}

TEST(TextLayout, BestFitShrinksUntilTheTextFits) {
    GlyphAtlas atlas;
    struct Case {
        const char* text;
        float width, height;
        bool shrinks;
    };
    const Case cases[] = {
        {"Hi", 400, 200, false},
        {"A rather long sentence that cannot fit at the largest size in this box", 200, 80, true},
        {"Unbreakablewordthatistoowideforthebox", 120, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings settings = Settings(c.text, c.width, c.height);
        settings.bestFit = true;
        settings.bestFitMinSize = 8;
        settings.bestFitMaxSize = 60;
        TextLayout layout = LayoutText(settings, Fonts(), atlas);
        // Short text stays at the maximum of 60; the others must end below it.
        EXPECT_EQ(layout.fontSize < 60, c.shrinks);
        // Best fit settles on whole sizes, which is why the check below tries exactly one more.
        EXPECT_EQ(layout.fontSize, std::floor(layout.fontSize));
        EXPECT_LE(layout.lines.front().top - layout.lines.back().bottom, c.height + kEdge);
        // One size larger no longer fits.
        if (c.shrinks) {
            // Equal limits leave best fit a single size, so the text is laid out at that size even
            // though it overflows. If 41 were chosen, this would force 42.
            settings.bestFitMinSize = settings.bestFitMaxSize = layout.fontSize + 1;
            TextLayout larger = LayoutText(settings, Fonts(), atlas);
            float widest = 0;
            for (const TextLine& line : larger.lines) widest = std::max(widest, line.right - line.left);
            // Overflow in one direction is enough: the sentence can wrap and grow too tall, while
            // a long word may be too wide.
            EXPECT_TRUE(larger.lines.front().top - larger.lines.back().bottom > c.height || widest > c.width);
        }
    }
}

TEST(TextLayout, VisibleCharacterCountCountsShownCharactersAndKeepsTheLayout) {
    GlyphAtlas atlas;
    // Shown characters are a 0, b 1, space 2, emoji 3, c 4, the invalid byte 5 and d 6. The
    // literal is split because d is a hex digit and would otherwise be read as part of the \xFF
    // escape.
    TextSettings settings = Settings(
        "<b>ab</b> 😀c\xFF"
        "d");
    TextLayout all = LayoutText(settings, Fonts(), atlas);
    EXPECT_EQ(all.characterCount, 7);
    struct Case {
        int visible;
        std::vector<int> characters;
    };
    // The limit counts characters and not quads: 3 reaches the space and shows no more than 2
    // does, and 4 adds the emoji. A limit beyond the end, such as 99, shows everything.
    const Case cases[] = {{0, {}},        {2, {0, 1}},          {3, {0, 1}},
                          {4, {0, 1, 3}}, {6, {0, 1, 3, 4, 5}}, {99, {0, 1, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visible);
        settings.maxVisibleCharacters = c.visible;
        TextLayout layout = LayoutText(settings, Fonts(), atlas);
        std::vector<int> shown;
        for (const GlyphQuad& quad : layout.quads) shown.push_back(quad.character);
        EXPECT_EQ(shown, c.characters);
        // Shown quads are a prefix of the full list, so equal indices match. Equal rects mean that
        // text revealed step by step does not shift.
        for (std::size_t i = 0; i < layout.quads.size(); ++i)
            EXPECT_EQ(layout.quads[i].rect, all.quads[i].rect);
    }
}

TEST(TextLayout, InvalidUtf8ShowsReplacementCharacters) {
    GlyphAtlas atlas;
    // Takes U+FFFD from the face the chain itself picks, so the expected glyph number belongs to
    // the right font.
    const FontFace* face = Fonts().FaceFor(0xFFFD, 0, false, nullptr);
    ASSERT_NE(face, nullptr);
    const std::uint32_t replacement = face->GlyphFor(0xFFFD);
    ASSERT_NE(replacement, 0u);
    struct Case {
        const char* text;
        int characters;
        std::vector<int> replaced;
    };
    // Sequences that count as one character are a lone lead byte, the overlong C0 80 and the
    // encoded surrogate ED A0 80. Two stray continuation bytes count as two. The x after the
    // overlong pair survives, which makes 2 characters in all.
    const Case cases[] = {
        {"a\xFF"
         "b",
         3,
         {1}},
        {"\xC3", 1, {0}},
        {"\xC0\x80x", 2, {0}},
        {"\xED\xA0\x80", 1, {0}},
        {"\x80\x80", 2, {0, 1}},
    };
    // Plain and rich text must decode alike, as tag parsing could otherwise treat broken bytes
    // differently.
    for (bool rich : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            TextSettings settings = Settings(c.text);
            settings.richText = rich;
            TextLayout layout = LayoutText(settings, Fonts(), atlas);
            EXPECT_EQ(layout.characterCount, c.characters);
            for (int i : c.replaced) {
                auto it = std::find_if(layout.quads.begin(), layout.quads.end(),
                                       [i](const GlyphQuad& q) { return q.character == i; });
                ASSERT_NE(it, layout.quads.end());
                EXPECT_EQ(it->glyph, replacement);
            }
        }
}

}  // namespace
}  // namespace Engine::Text
