#pragma once
// What a face holds of FreeType and HarfBuzz. The FreeType library outlives its faces through
// `library`.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <memory>

#include "engine/text/font_face.h"

namespace Engine::Text {

struct FontFace::Native {
    std::shared_ptr<void> library;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    float upem = 1000;
    bool color = false;
    float ascender = 0, descender = 0, lineGap = 0;
    // The pixel size FreeType is set to, so that switching costs only when it changes.
    int pixelSize = 0;

    Native() = default;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native() {
        if (font) hb_font_destroy(font);
        if (face) FT_Done_Face(face);
    }
};

}  // namespace Engine::Text
