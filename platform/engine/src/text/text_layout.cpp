/*
 * Lays out styled text in a rectangle and produces lines and textured quads. Prepare parses,
 * shapes and measures once in font-size units; breaking and arranging can then be repeated cheaply
 * at any font size, which the best-fit search relies on. LayoutText settles the size, stacks the
 * lines, aligns them and emits quads through the atlas, while MeasureText stops after the block
 * size. Both work in one scratch per thread, so the line list always belongs to the latest Measure
 * call.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "text/line_breaker.h"
#include "text/shaper.h"

namespace Engine::Text {

namespace {

// In em. The defaults serve a chain without a primary face and add up to a line one em high.
struct Metrics {
    float ascender = 0.8f, descender = 0.2f, lineGap = 0;
};

Metrics MetricsOf(const FontChain& fonts) {
    const FontFace* face = fonts.Primary();
    return face ? Metrics{face->Ascender(), face->Descender(), face->LineGap()} : Metrics{};
}

// Scratch kept between layouts so that laying out allocates nothing once warm.
struct Scratch {
    ShapedText shaped;
    std::vector<LineBreak> lines;
};

// The order is fixed: shaping needs the parsed characters, and measuring needs the glyphs. The
// returned scratch is overwritten by the next layout or measurement on the same thread.
Scratch& Prepare(const TextSettings& settings, const FontChain& fonts) {
    thread_local Scratch scratch;
    ParseStyledText(settings.text, settings.richText, settings.color, settings.fontSize,
                    scratch.shaped.chars);
    Shape(scratch.shaped.chars, fonts, scratch.shaped.glyphs);
    scratch.shaped.Measure();
    return scratch;
}

struct Block {
    float width = 0, height = 0;
};

// Size of the lines at a font size; baselines go to `baselines` (from the block's top, down).
Block Arrange(const std::vector<LineBreak>& lines, float fontSize, float lineSpacing, const Metrics& metrics,
              std::vector<float>* baselines) {
    // With ascender 0.8, descender 0.2, no gap, size 20 and spacing 1, two lines have baselines at
    // 16 and 36 and a height of 40. Spacing 1.5 moves the second baseline to 46.
    Block block;
    float baseline = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float size = fontSize * lines[i].size;
        if (i == 0) {
            baseline = metrics.ascender * size;
        } else {
            const float previous = fontSize * lines[i - 1].size;
            // Line spacing scales the whole step between two baselines, so it affects neither the
            // first line nor the space below the last.
            baseline +=
                lineSpacing * ((metrics.descender + metrics.lineGap) * previous + metrics.ascender * size);
        }
        if (baselines) baselines->push_back(baseline);
        block.width = std::max(block.width, lines[i].width * fontSize);
        // Overwritten for each line, so the last one decides. No lines leave the block at zero.
        block.height = baseline + metrics.descender * size;
    }
    return block;
}

Block Measure(const ShapedText& shaped, float fontSize, float maxWidth, float lineSpacing,
              const Metrics& metrics, std::vector<LineBreak>& lines) {
    // BreakLines works in multiples of the font size, so the width is divided by it. A size of
    // zero or less turns wrapping off instead of dividing by zero.
    BreakLines(shaped, fontSize > 0 ? maxWidth / fontSize : Mathf::Infinity, lines);
    return Arrange(lines, fontSize, lineSpacing, metrics, nullptr);
}

// Tries whole sizes only, with the minimum rounded up and the maximum rounded down. If no whole
// size lies between them, the normal font size is used.
float BestFitSize(const TextSettings& settings, const ShapedText& shaped, const Metrics& metrics,
                  std::vector<LineBreak>& lines) {
    int low = static_cast<int>(std::ceil(settings.bestFitMinSize));
    int high = static_cast<int>(std::floor(settings.bestFitMaxSize));
    if (low > high) return settings.fontSize;
    low = std::max(low, 1);
    const float maxWidth = settings.wordWrapping ? settings.rect.width : Mathf::Infinity;
    // Each try breaks the lines again and overwrites the list, so afterwards it holds the last
    // size tried, not necessarily the one returned.
    auto fits = [&](int size) {
        Block block =
            Measure(shaped, static_cast<float>(size), maxWidth, settings.lineSpacing, metrics, lines);
        return block.width <= settings.rect.width && block.height <= settings.rect.height;
    };
    if (fits(high)) return static_cast<float>(high);
    // Largest size that fits; the smallest when none does.
    int fitting = low;
    // The bisection assumes that a size fits whenever a larger one does. From 10 to 40 with 23 the
    // largest that fits, it tries 25, 17, 21, 23 and 24. The lowest size is the fallback and is
    // not tested.
    int lo = low + 1, hi = high - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            fitting = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(fitting);
}

// A line wider than the rectangle sticks out on both sides when centred: width 120 in 100 starts
// 10 to the left of it.
float LineLeft(const TextSettings& settings, float width) {
    switch (settings.alignment) {
        case UI::TextAnchor::UpperCenter:
        case UI::TextAnchor::MiddleCenter:
        case UI::TextAnchor::LowerCenter:
            return settings.rect.x + (settings.rect.width - width) / 2;
        case UI::TextAnchor::UpperRight:
        case UI::TextAnchor::MiddleRight:
        case UI::TextAnchor::LowerRight:
            return settings.rect.x + settings.rect.width - width;
        default:
            return settings.rect.x;
    }
}

// The y axis points up, so the top is the larger value. A block 40 high centred in a rectangle
// from 0 to 100 has its top at 70 and its bottom at 30.
float BlockTop(const TextSettings& settings, float height) {
    switch (settings.alignment) {
        case UI::TextAnchor::MiddleLeft:
        case UI::TextAnchor::MiddleCenter:
        case UI::TextAnchor::MiddleRight:
            return settings.rect.y + (settings.rect.height + height) / 2;
        case UI::TextAnchor::LowerLeft:
        case UI::TextAnchor::LowerCenter:
        case UI::TextAnchor::LowerRight:
            return settings.rect.y + height;
        default:
            return settings.rect.y + settings.rect.height;
    }
}

// The glyph index belongs to the caller and runs on from line to line. This works because glyphs
// are in character order and lines follow each other without gaps.
void EmitQuads(const TextSettings& settings, const ShapedText& shaped, const TextLine& line, float fontSize,
               std::size_t& glyph, GlyphAtlas& atlas, std::vector<GlyphQuad>& quads) {
    float pen = line.left;
    const auto& glyphs = shaped.glyphs;
    for (; glyph < glyphs.size() && glyphs[glyph].character < line.end; ++glyph) {
        const ShapedGlyph& g = glyphs[glyph];
        const StyledChar& c = shaped.chars[g.character];
        const float size = fontSize * c.size;
        const float x = pen;
        // The pen moves before anything is skipped, so spaces and characters not yet revealed keep
        // their room and the visible text does not shift during a reveal.
        pen += g.advance * size;
        if (g.character >= settings.maxVisibleCharacters || size <= 0 || c.codePoint == ' ' ||
            c.codePoint == '\t')
            continue;
        // Glyphs are rasterised at the nearest whole pixel size within the atlas limits: size 10.4
        // at 2 pixels per unit is 20.8 and becomes 21.
        const int pixels = std::clamp(static_cast<int>(std::lround(size * settings.pixelsPerUnit)), 1,
                                      GlyphAtlas::kMaxPixelSize);
        const AtlasGlyph& entry = atlas.Get(g.face, g.glyph, pixels);
        if (entry.width == 0) continue;
        // Layout units per bitmap pixel. Dividing by the rounded pixel size cancels the rounding,
        // so the quad has the exact requested size.
        const float unit = size / static_cast<float>(pixels);
        const float width = entry.width * entry.scale * unit, height = entry.height * entry.scale * unit;
        const float left = x + g.xOffset * size + entry.left * unit;
        const float top = line.baseline + g.yOffset * size + entry.top * unit;
        // The page's width divides both axes of the texture coordinates, which relies on square
        // pages.
        const float page = static_cast<float>(atlas.Page(entry.page).Width());
        GlyphQuad quad;
        quad.rect = Rect(left, top - height, width, height);
        quad.uv = Rect(entry.x / page, entry.y / page, entry.width / page, entry.height / page);
        quad.page = entry.page;
        // Colour glyphs keep their own colours and take only the alpha of the text.
        quad.color = entry.color ? Color(1, 1, 1, c.color.a) : c.color;
        quad.character = g.character;
        quad.face = g.face;
        quad.glyph = g.glyph;
        quads.push_back(quad);
    }
}

}  // namespace

TextLayout LayoutText(const TextSettings& settings, const FontChain& fonts, GlyphAtlas& atlas) {
    TextLayout layout;
    Scratch& scratch = Prepare(settings, fonts);
    const ShapedText& shaped = scratch.shaped;
    const Metrics metrics = MetricsOf(fonts);
    layout.characterCount = static_cast<int>(shaped.chars.size());

    // Preferred sizes use the normal font size even with best fit: the width as if nothing
    // wrapped, the height with the wrapping that applies.
    layout.preferredWidth =
        Measure(shaped, settings.fontSize, Mathf::Infinity, settings.lineSpacing, metrics, scratch.lines)
            .width;
    const float maxWidth = settings.wordWrapping ? settings.rect.width : Mathf::Infinity;
    layout.preferredHeight =
        Measure(shaped, settings.fontSize, maxWidth, settings.lineSpacing, metrics, scratch.lines).height;
    layout.fontSize =
        settings.bestFit ? BestFitSize(settings, shaped, metrics, scratch.lines) : settings.fontSize;
    // The best-fit search leaves the lines of its last try, so they are broken again at the chosen
    // size. Without best fit the lines from the preferred height are already right.
    if (layout.fontSize != settings.fontSize || settings.bestFit)
        Measure(shaped, layout.fontSize, maxWidth, settings.lineSpacing, metrics, scratch.lines);
    // The character count and preferred sizes are already filled in here; lines and quads stay
    // empty.
    if (layout.fontSize <= 0) return layout;

    std::vector<float> baselines;
    const Block block = Arrange(scratch.lines, layout.fontSize, settings.lineSpacing, metrics, &baselines);
    const float top = BlockTop(settings, block.height);
    std::size_t glyph = 0;
    layout.lines.reserve(scratch.lines.size());
    layout.quads.reserve(shaped.glyphs.size());
    for (std::size_t i = 0; i < scratch.lines.size(); ++i) {
        const LineBreak& breakInfo = scratch.lines[i];
        const float size = layout.fontSize * breakInfo.size;
        const float width = breakInfo.width * layout.fontSize;
        TextLine line;
        line.first = breakInfo.first;
        line.end = breakInfo.end;
        line.left = LineLeft(settings, width);
        line.right = line.left + width;
        // Baselines count downwards from the top of the block, while the layout's y axis points
        // up.
        line.baseline = top - baselines[i];
        line.top = line.baseline + metrics.ascender * size;
        line.bottom = line.baseline - metrics.descender * size;
        EmitQuads(settings, shaped, line, layout.fontSize, glyph, atlas, layout.quads);
        layout.lines.push_back(line);
    }
    return layout;
}

// Wraps at the given width instead of the rectangle's, ignores best fit and needs no atlas because
// it makes no quads.
Vector2 MeasureText(const TextSettings& settings, const FontChain& fonts, float maxWidth) {
    Scratch& scratch = Prepare(settings, fonts);
    const float width = settings.wordWrapping ? maxWidth : Mathf::Infinity;
    const Block block = Measure(scratch.shaped, settings.fontSize, width, settings.lineSpacing,
                                MetricsOf(fonts), scratch.lines);
    return {block.width, block.height};
}

}  // namespace Engine::Text
