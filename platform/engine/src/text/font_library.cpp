/*
 * Turns a family name and weight into a loaded face: fontconfig picks the file, then FreeType and
 * HarfBuzz open it. Every loaded face shares ownership of the state holding the library handles,
 * so these last until the final face is gone, even after the FontLibrary itself. Faces are
 * remembered by file and index, and repeated requests share one as long as somebody holds it. When
 * either library fails to start, Find gives null.
 */
#include "engine/text/font_library.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <map>
#include <utility>

#include "engine/log.h"
#include "text/font_native.h"

namespace Engine::Text {

struct FontLibrary::State {
    FT_Library freetype = nullptr;
    FcConfig* config = nullptr;
    // Weak, because each face holds this state through its Native; strong pointers would form a
    // cycle that is never freed.
    std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>> loaded;

    ~State() {
        if (config) FcConfigDestroy(config);
        if (freetype) FT_Done_FreeType(freetype);
    }
};

namespace {
// Ids start at 1, which leaves 0 free for the glyph atlas to mean "no face".
std::uint32_t NextFaceId() {
    static std::uint32_t next = 0;
    return ++next;
}

std::unique_ptr<FontFace::Native> Load(const std::shared_ptr<void>& library, FT_Library freetype,
                                       const char* file, int index) {
    auto native = std::make_unique<FontFace::Native>();
    // Set before anything can fail: on an early return Native's destructor closes its face first
    // and releases the library afterwards.
    native->library = library;
    if (FT_New_Face(freetype, file, index, &native->face) != 0) return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file);
    if (!blob) return nullptr;
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    // The HarfBuzz face holds its own reference to the blob, as the font does to the face, so the
    // local references are given up.
    hb_blob_destroy(blob);
    native->font = hb_font_create(hbFace);
    // From the font's head table: FreeType gives 0 for bitmap-only faces (the colour emoji), whose
    // advances would otherwise be read in thousandths and come out twice as wide as the picture.
    native->upem = static_cast<float>(hb_face_get_upem(hbFace));
    hb_face_destroy(hbFace);
    FT_Face face = native->face;
    native->color = FT_HAS_COLOR(face);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(native->font, &extents);
    native->ascender = static_cast<float>(extents.ascender) / native->upem;
    // HarfBuzz reports depths below the baseline as negative, so the sign is turned. With 1000
    // units per em, a descender of -200 becomes 0.2 of the em.
    native->descender = static_cast<float>(-extents.descender) / native->upem;
    native->lineGap = static_cast<float>(extents.line_gap) / native->upem;
    return native;
}
}  // namespace

FontLibrary::FontLibrary() : _state(std::make_shared<State>()) {
    if (FT_Init_FreeType(&_state->freetype) != 0) {
        _state->freetype = nullptr;
        Debug::LogError("Text: FreeType did not start; texts show placeholder boxes");
        return;
    }
    _state->config = FcInitLoadConfigAndFonts();
    if (!_state->config) Debug::LogError("Text: fontconfig did not start; texts show placeholder boxes");
}

FontLibrary::~FontLibrary() = default;

std::shared_ptr<FontFace> FontLibrary::Find(std::string_view family, bool bold) {
    if (!_state->freetype || !_state->config) return nullptr;
    // A string_view need not end in a zero, which the C calls below require.
    const std::string name(family);

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Fontconfig expects its substitutions and defaults to be applied before matching.
    FcConfigSubstitute(_state->config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(_state->config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;

    std::shared_ptr<FontFace> face;
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // Fontconfig offers a nearest font even for an unknown name, so the family found is compared
    // with the one asked for. Without this a missing family would yield some unrelated font, and a
    // chain would not reach its fallbacks.
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(matchedFamily), name.c_str()) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // Keyed by what was found rather than asked for, so a bold request answered with the
        // regular file gives the same face. The map reference stays valid while loading.
        std::weak_ptr<FontFace>& loaded = _state->loaded[{reinterpret_cast<const char*>(file), index}];
        face = loaded.lock();
        if (!face) {
            if (auto native = Load(_state, _state->freetype, reinterpret_cast<const char*>(file), index))
                face = std::make_shared<FontFace>(NextFaceId(), reinterpret_cast<const char*>(matchedFamily),
                                                  std::move(native));
            // A failed load stores an empty pointer, so the next request tries again.
            loaded = face;
        }
    }
    // The family and file strings belong to the match, so it is released only after their last
    // use.
    FcPatternDestroy(match);
    return face;
}

}  // namespace Engine::Text
