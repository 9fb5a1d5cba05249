#pragma once
// Breaks shaped text into lines no wider than a width: after spaces, or between characters when a
// word alone is too long, and at every line break. Trailing spaces hang past the edge.
#include <vector>

#include "text/shaper.h"
#include "text/styled_text.h"

namespace Engine::Text {

// Characters with their advances in em of the text's font size.
struct ShapedText {
    std::vector<StyledChar> chars;
    std::vector<ShapedGlyph> glyphs;
    std::vector<float> advances;
    // Whether a line may start at the character (not inside a cluster).
    std::vector<bool> breakable;

    void Measure();
};

struct LineBreak {
    int first = 0, end = 0;
    // Without trailing spaces, in units of the font size.
    float width = 0;
    // The largest size on the line, as a multiple of the font size.
    float size = 1;
};

// `maxWidth` in units of the font size; infinite for no wrapping.
void BreakLines(const ShapedText& text, float maxWidth, std::vector<LineBreak>& out);

}  // namespace Engine::Text
