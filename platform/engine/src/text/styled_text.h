#pragma once
// The shown characters of a text with the style its markup gives each: colour, bold and size (as
// a multiple of the text's font size). Invalid UTF-8 shows as replacement characters, one for
// each byte the UI text counts as a character.
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace Engine::Text {

struct StyledChar {
    char32_t codePoint = 0;
    Color color;
    float size = 1;
    bool bold = false;
    // Sprites take a character but draw nothing here.
    bool hidden = false;
};

// Sizes of <size=…> are in the units of `fontSize`.
void ParseStyledText(std::string_view text, bool richText, Color color, float fontSize,
                     std::vector<StyledChar>& out);

}  // namespace Engine::Text
