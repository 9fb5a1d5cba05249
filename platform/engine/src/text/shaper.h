#pragma once
// Shapes styled characters with HarfBuzz, each run whole: a run is a stretch with one face, weight,
// size and script. Positions are in em of the run's size, so one shaping serves every font size.
#include <cstdint>
#include <vector>

#include "engine/text/font_chain.h"
#include "text/styled_text.h"

namespace Engine::Text {

struct ShapedGlyph {
    // Absent: the placeholder box.
    const FontFace* face = nullptr;
    std::uint32_t glyph = 0;
    // The first character of its cluster.
    int character = 0;
    float advance = 0, xOffset = 0, yOffset = 0;
};

// Glyphs in character order; line breaks, hidden and control characters give none.
void Shape(const std::vector<StyledChar>& chars, const FontChain& fonts, std::vector<ShapedGlyph>& out);

}  // namespace Engine::Text
