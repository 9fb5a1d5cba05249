#pragma once
// Finds fonts through fontconfig and loads them with FreeType, each file once. A family that
// fontconfig does not have is absent (fontconfig itself would answer with whatever it has).
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/font_face.h"

namespace Engine::Text {

class FontLibrary {
  public:
    // Without fontconfig or FreeType every lookup is absent (logged once).
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    std::shared_ptr<FontFace> Find(std::string_view family, bool bold);

  private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace Engine::Text
