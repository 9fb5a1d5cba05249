#pragma once
// The faces a text draws with: the requested family, then Latin and Cyrillic fallbacks, then a
// colour-emoji face, in regular and bold. Each character takes the first face that has it;
// emoji take the emoji face first, and joiners, variation selectors and combining marks stay
// with the character before them. A family that cannot be found is one logged error; with no
// face at all the text shows placeholder boxes.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/font_face.h"
#include "engine/text/font_library.h"

namespace Engine::Text {

struct FontChainOptions {
    std::string family = "Noto Sans";
    std::vector<std::string> fallbacks = {"Noto Sans", "DejaVu Sans"};
    std::string emojiFamily = "Noto Color Emoji";
};

class FontChain {
  public:
    FontChain(FontLibrary& library, FontChainOptions options = {});

    // Absent when no face has the character and there is no face to show its missing glyph.
    const FontFace* FaceFor(char32_t codePoint, char32_t next, bool bold, const FontFace* previous) const;
    // The face whose metrics set the line heights (absent without faces).
    const FontFace* Primary() const noexcept;
    const FontFace* Emoji() const noexcept { return _emoji.get(); }

  private:
    // Latin, Greek and Cyrillic, looked up once: most characters of most texts.
    static constexpr char32_t kCommon = 0x500;

    const FontFace* FirstWith(char32_t codePoint, bool bold) const;

    std::vector<std::shared_ptr<FontFace>> _regular;
    std::vector<std::shared_ptr<FontFace>> _bold;
    std::shared_ptr<FontFace> _emoji;
    std::array<std::array<const FontFace*, kCommon>, 2> _common{};
};

}  // namespace Engine::Text
