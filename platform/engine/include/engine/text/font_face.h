#pragma once
// One loaded font file (a face of a family in one style). Metrics are in em (fractions of the
// font size) so that shaping is done once for every size. What FreeType and HarfBuzz hold stays
// in the text sources.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine::Text {

class FontFace {
  public:
    struct Native;

    FontFace(std::uint32_t id, std::string family, std::unique_ptr<Native> native);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Unique among the faces of the process; atlas entries are keyed by it.
    std::uint32_t Id() const noexcept { return _id; }
    const std::string& Family() const noexcept { return _family; }
    // Colour bitmaps (emoji) rather than outlines.
    bool IsColor() const noexcept;
    float Ascender() const noexcept;
    // Positive: the distance below the baseline.
    float Descender() const noexcept;
    float LineGap() const noexcept;
    // The face's glyph for the code point; 0 when it has none.
    std::uint32_t GlyphFor(char32_t codePoint) const noexcept;

    Native& GetNative() const noexcept { return *_native; }

  private:
    std::uint32_t _id;
    std::string _family;
    std::unique_ptr<Native> _native;
};

}  // namespace Engine::Text
