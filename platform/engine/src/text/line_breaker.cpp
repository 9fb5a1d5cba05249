/*
 * Measure turns glyph advances into per-character widths and marks where a line may not start.
 * BreakLines then walks the characters once, greedily, closing a line at a newline or when the
 * next character would not fit. Measure has to run first, because BreakLines indexes both arrays
 * by character.
 */
#include "text/line_breaker.h"

#include <algorithm>

namespace Engine::Text {

namespace {
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}
}  // namespace

void ShapedText::Measure() {
    advances.assign(chars.size(), 0.0f);
    breakable.assign(chars.size(), true);
    int previous = -1;
    for (const ShapedGlyph& glyph : glyphs) {
        // The whole advance of a cluster lands on its first character and the rest keep 0. Scaling
        // by the character's size makes widths comparable across mixed sizes.
        advances[glyph.character] += glyph.advance * chars[glyph.character].size;
        // Characters a cluster swallowed have no glyph of their own.
        for (int i = previous + 1; i < glyph.character; ++i)
            if (i > 0 && !chars[i].hidden && chars[i].codePoint != '\n') breakable[i] = false;
        previous = std::max(previous, glyph.character);
    }
}

void BreakLines(const ShapedText& text, float maxWidth, std::vector<LineBreak>& out) {
    out.clear();
    const int n = static_cast<int>(text.chars.size());
    int start = 0, breakAt = -1;
    float width = 0;
    auto emit = [&](int end) {
        LineBreak line{start, end, 0, 0};
        int visibleEnd = end;
        while (visibleEnd > start && (IsSpace(text.chars[visibleEnd - 1].codePoint) ||
                                      text.chars[visibleEnd - 1].codePoint == '\n'))
            --visibleEnd;
        for (int i = start; i < end; ++i) {
            if (i < visibleEnd) line.width += text.advances[i];
            if (text.chars[i].codePoint != '\n') line.size = std::max(line.size, text.chars[i].size);
        }
        // An empty line is as high as the text around it.
        if (line.size == 0) line.size = text.chars[std::min(start, n - 1)].size;
        out.push_back(line);
        start = end;
        breakAt = -1;
        width = 0;
    };
    for (int i = 0; i < n; ++i) {
        const char32_t c = text.chars[i].codePoint;
        if (c == '\n') {
            emit(i + 1);
            continue;
        }
        const float advance = text.advances[i];
        // A space never starts a break, and i > start keeps at least one character on a line, so a
        // tiny width still makes progress.
        if (!IsSpace(c) && width + advance > maxWidth && i > start && text.breakable[i]) {
            if (breakAt > start) {
                const int next = breakAt;
                emit(next);
                // The characters after the last space move to the new line, so their widths are
                // counted again.
                for (int k = next; k < i; ++k) width += text.advances[k];
            } else {
                emit(i);
            }
        }
        width += advance;
        if (IsSpace(c)) breakAt = i + 1;
    }
    // Text ending in a newline gets a final empty line: "a\n" gives 0 to 2, then 2 to 2. Empty
    // text gives no lines.
    if (n > 0 && (start < n || text.chars[n - 1].codePoint == '\n')) emit(n);
}

}  // namespace Engine::Text
