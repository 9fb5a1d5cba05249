/*
 * Chooses the face that draws a code point from an ordered list of families, kept in a regular and
 * a bold version, plus an emoji face. The constructor resolves the names through the library and
 * fills a table of answers for low code points; FaceFor uses it where it can and otherwise
 * searches in order. The returned pointers are owned by the chain's shared pointers, so they must
 * not be used beyond those.
 */
#include "engine/text/font_chain.h"

#include <strings.h>

#include "engine/log.h"
#include "text/code_points.h"

namespace Engine::Text {

namespace {
void Add(std::vector<std::shared_ptr<FontFace>>& faces, std::shared_ptr<FontFace> face) {
    if (!face) return;
    // Different names can lead to one shared face, which would otherwise be searched twice.
    for (const auto& existing : faces)
        if (existing == face) return;
    faces.push_back(std::move(face));
}
}  // namespace

FontChain::FontChain(FontLibrary& library, FontChainOptions options) {
    std::vector<std::string> families{options.family};
    families.insert(families.end(), options.fallbacks.begin(), options.fallbacks.end());
    for (const auto& family : families) {
        auto regular = library.Find(family, false);
        if (!regular) continue;
        Add(_regular, regular);
        auto bold = library.Find(family, true);
        // The regular face stands in for a missing bold one, so the family keeps its place and
        // bold text does not jump to a fallback.
        Add(_bold, bold ? bold : regular);
    }
    _emoji = library.Find(options.emojiFamily, false);
    // FirstWith reads both lists and the emoji face, so the table can only be filled after them.
    for (int bold = 0; bold < 2; ++bold)
        for (char32_t c = 0; c < kCommon; ++c) _common[bold][c] = FirstWith(c, bold != 0);

    if (_regular.empty())
        Debug::LogError("Text: no font found for \"" + options.family +
                        "\" nor its fallbacks; texts show placeholder boxes");
    else if (strcasecmp(_regular.front()->Family().c_str(), options.family.c_str()) != 0)
        Debug::LogError("Text: font \"" + options.family + "\" not found; using \"" +
                        _regular.front()->Family() + "\"");
}

const FontFace* FontChain::Primary() const noexcept {
    if (!_regular.empty()) return _regular.front().get();
    return _emoji.get();
}

const FontFace* FontChain::FaceFor(char32_t codePoint, char32_t next, bool bold,
                                   const FontFace* previous) const {
    // A mark stays with its base character's face, so that the two can be shaped together.
    if (previous && ExtendsPrevious(codePoint)) return previous;
    // U+2764 is not in the emoji table, but followed by U+FE0F it is treated as emoji.
    const bool emoji = IsEmojiPresentation(codePoint) || next == kEmojiVariation;
    if (!emoji && codePoint < kCommon) return _common[bold ? 1 : 0][codePoint];
    if (emoji && _emoji && _emoji->GlyphFor(codePoint) != 0) return _emoji.get();
    return FirstWith(codePoint, bold);
}

const FontFace* FontChain::FirstWith(char32_t codePoint, bool bold) const {
    for (const auto& face : bold ? _bold : _regular)
        if (face->GlyphFor(codePoint) != 0) return face.get();
    if (_emoji && _emoji->GlyphFor(codePoint) != 0) return _emoji.get();
    // No face has the character, so the primary one is given and its glyph lookup yields 0; the
    // result is null only when no face was found at all.
    return Primary();
}

}  // namespace Engine::Text
