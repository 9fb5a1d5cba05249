/*
 * Stores a text and its style, counts its characters and reports the size it would like to have.
 * Setters mark as dirty what their change affects, and unchanged values cost no rebuild. Preferred
 * sizes come from one measurer shared by all texts or, while none is set, from the rough estimate
 * in EstimateSize.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/ui/rich_text.h"

namespace Engine::UI {

namespace {
// A function-local static is built on first use, so a measurer can be installed during start-up
// without depending on initialisation order between files.
Text::Measurer& CurrentMeasurer() {
    static Text::Measurer measurer;
    return measurer;
}
}  // namespace

void Text::SetText(std::string text) {
    if (_text == text) return;
    _text = std::move(text);
    SetLayoutDirty();
    SetVerticesDirty();
}

void Text::SetRichText(bool rich) {
    if (SetProperty(_richText, rich)) SetAllDirty();
}

void Text::SetFontSize(float size) {
    if (SetProperty(_fontSize, size)) SetAllDirty();
}

// Marks only the vertices: alignment moves the glyphs within the rect and plays no part in
// EstimateSize.
void Text::SetAlignment(TextAnchor alignment) {
    if (SetProperty(_alignment, alignment)) SetVerticesDirty();
}

void Text::SetFont(std::shared_ptr<Engine::Font> font) {
    if (_font == font) return;
    _font = std::move(font);
    SetAllDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (SetProperty(_lineSpacing, spacing)) SetAllDirty();
}

void Text::SetWordWrapping(bool wrap) {
    if (SetProperty(_wordWrapping, wrap)) SetAllDirty();
}

// Rich text counts what Walk shows. Plain text counts the bytes that do not continue a UTF-8
// sequence, so a two-byte letter such as 0xC3 0xA9 counts once.
int Text::CharacterCount() const {
    if (_richText) return RichText::CharacterCount(_text);
    int count = 0;
    for (unsigned char c : _text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string Text::ShownText() const {
    return _richText ? RichText::StripTags(_text) : _text;
}

// Negative counts become 0. Layout is not marked, as the estimate measures the whole text:
// revealing it letter by letter does not resize it.
void Text::SetMaxVisibleCharacters(int count) {
    if (SetProperty(_maxVisibleCharacters, std::max(0, count))) SetVerticesDirty();
}

int Text::VisibleCharacterCount() const {
    return std::min(_maxVisibleCharacters, CharacterCount());
}

// Measures with unlimited width, so only line breaks in the text itself split it.
float Text::PreferredWidth() const {
    const auto& measure = CurrentMeasurer();
    return (measure ? measure(*this, Mathf::Infinity) : EstimateSize(*this, Mathf::Infinity)).x;
}

float Text::PreferredHeight() const {
    // Height for the width the text has now (its layout sets the width first).
    const float width = _wordWrapping ? RectTransform().Rect().width : Mathf::Infinity;
    const auto& measure = CurrentMeasurer();
    return (measure ? measure(*this, width) : EstimateSize(*this, width)).y;
}

// Affects every Text at once; an empty function brings the estimate back.
void Text::SetMeasurer(Measurer measurer) {
    CurrentMeasurer() = std::move(measurer);
}

// Assumes each character is half the font size wide. At size 20 and spacing 1, 12 characters in a
// width of 50 are 120 wide, so 5 fit per line, giving 3 lines and a size of 50 by 60. Word
// boundaries are ignored.
Vector2 Text::EstimateSize(const Text& text, float maxWidth) {
    const std::string shown = text.ShownText();
    const float charWidth = text.FontSize() * 0.5f;
    const float lineHeight = text.FontSize() * text.LineSpacing();
    if (shown.empty()) return {0, 0};
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = shown.find('\n', start);
        std::string_view line =
            std::string_view(shown).substr(start, end == std::string::npos ? std::string::npos : end - start);
        int chars = 0;
        for (unsigned char c : line)
            if ((c & 0xC0) != 0x80) ++chars;
        float width = chars * charWidth;
        int wrapped = 1;
        // A limit of zero or less means no wrapping, like an infinite one.
        if (maxWidth > 0 && maxWidth < Mathf::Infinity && width > maxWidth) {
            // At least one character per line, or a limit narrower than a character would divide
            // by zero.
            const int perLine = std::max(1, static_cast<int>(maxWidth / charWidth));
            wrapped = (chars + perLine - 1) / perLine;
            width = perLine * charWidth;
        }
        widest = std::max(widest, width);
        lines += wrapped;
        // Tested after the line is counted, so a trailing line break adds one empty line.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {widest, lines * lineHeight};
}

}  // namespace Engine::UI
