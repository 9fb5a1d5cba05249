#pragma once
// The fonts the text tests lay out with: the installed Noto Sans chain, found by fontconfig,
// shared by every test of the process (loading faces is the slow part).
#include <string>
#include <string_view>

#include "engine/text/font_chain.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace Engine::Text::Testing {

inline FontLibrary& Library() {
    static FontLibrary library;
    return library;
}

inline const FontChain& Fonts() {
    static const FontChain chain(Library());
    return chain;
}

inline TextSettings Settings(std::string_view text, float width = 1000, float height = 1000) {
    TextSettings settings;
    settings.text = text;
    settings.fontSize = 20;
    settings.rect = Rect(0, 0, width, height);
    return settings;
}

// The shown text of characters [first, end) of a plain (markup-free, ASCII) text.
inline std::string Slice(std::string_view text, int first, int end) {
    return std::string(text.substr(first, end - first));
}

}  // namespace Engine::Text::Testing
