/*
 * Exposes the metrics and glyph lookup of a loaded font whose FreeType and HarfBuzz handles live
 * in the Native it owns.
 */
#include "engine/text/font_face.h"

#include "text/font_native.h"

namespace Engine::Text {

FontFace::FontFace(std::uint32_t id, std::string family, std::unique_ptr<Native> native)
    : _id(id), _family(std::move(family)), _native(std::move(native)) {}

FontFace::~FontFace() = default;

bool FontFace::IsColor() const noexcept {
    return _native->color;
}
float FontFace::Ascender() const noexcept {
    return _native->ascender;
}
float FontFace::Descender() const noexcept {
    return _native->descender;
}
float FontFace::LineGap() const noexcept {
    return _native->lineGap;
}

// Glyph 0 is the font's missing-glyph entry, so 0 doubles as "not in this face". The lookup takes
// a single code point, without variation selectors or shaping.
std::uint32_t FontFace::GlyphFor(char32_t codePoint) const noexcept {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(_native->font, codePoint, &glyph) ? glyph : 0;
}

}  // namespace Engine::Text
