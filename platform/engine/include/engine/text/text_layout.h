#pragma once
// Text laid out into glyph quads for a rect: the UI text's inputs in, positions out. Lines wrap
// at spaces (a word longer than the line is broken between characters) and at line breaks.
// Rich text understands <color=…>, <b>, <size=…> (units, "%" of the current size, "+n"/"-n",
// "em"), <br> and <noparse>; other known tags are dropped and anything else is shown as written.
// Coordinates are the rect's (y up). Sizes given by tags follow a best-fit size in proportion.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/text/font_chain.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/layout.h"

namespace Engine::Text {

struct TextSettings {
    std::string_view text;
    bool richText = true;
    float fontSize = 36;
    Color color = Color::White();
    Rect rect;
    UI::TextAnchor alignment = UI::TextAnchor::UpperLeft;
    bool wordWrapping = true;
    // Largest whole size from min to max at which the text fits the rect.
    bool bestFit = false;
    float bestFitMinSize = 10;
    float bestFitMaxSize = 40;
    // Multiplier of the line height.
    float lineSpacing = 1;
    // Characters shown (typewriter reveals); the layout of the whole text stays as it is.
    int maxVisibleCharacters = 99999;
    // Raster pixels per rect unit (the canvas scale), so that glyphs stay sharp.
    float pixelsPerUnit = 1;
};

struct GlyphQuad {
    Rect rect;
    // Texture coordinates of the atlas page (0,0 bottom-left).
    Rect uv;
    int page = 0;
    // Colour glyphs take white with the text's alpha.
    Color color;
    // Index of the shown character (without markup).
    int character = 0;
    const FontFace* face = nullptr;
    std::uint32_t glyph = 0;
};

struct TextLine {
    // Shown characters [first, end).
    int first = 0, end = 0;
    // Left and right edge of the line without trailing spaces.
    float left = 0, right = 0;
    float top = 0, baseline = 0, bottom = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    // The size used (best fit's choice).
    float fontSize = 0;
    int characterCount = 0;
    // At the settings' font size: the widest line without wrapping, and the height wrapped to the
    // rect's width (when wrapping).
    float preferredWidth = 0;
    float preferredHeight = 0;
};

TextLayout LayoutText(const TextSettings& settings, const FontChain& fonts, GlyphAtlas& atlas);
// The size of the text laid out at its font size no wider than `maxWidth`; rasterises nothing.
Vector2 MeasureText(const TextSettings& settings, const FontChain& fonts, float maxWidth);

}  // namespace Engine::Text
