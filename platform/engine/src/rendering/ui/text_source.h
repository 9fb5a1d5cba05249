#pragma once
// What UI texts draw with: the font chains of the families they ask for, one glyph atlas, and
// the atlas pages as textures, published again whenever a page's version moves on.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/rendering/texture_2d.h"
#include "engine/text/font_chain.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/ui/text.h"

namespace Engine::UiDraw {

class TextSource {
  public:
    TextSource();
    ~TextSource();
    TextSource(const TextSource&) = delete;
    TextSource& operator=(const TextSource&) = delete;

    // `text` laid out in `rect` with glyphs rasterised at `pixelsPerUnit`.
    Text::TextLayout Layout(const UI::Text& text, Rect rect, Color color, float pixelsPerUnit);
    // The atlas page, up to date.
    const std::shared_ptr<Texture2D>& Page(int page);

  private:
    const Text::FontChain& Chain(const std::string& family);

    Text::FontLibrary _library;
    std::map<std::string, std::unique_ptr<Text::FontChain>, std::less<>> _chains;
    Text::GlyphAtlas _atlas;
    struct PageTexture {
        std::shared_ptr<Texture2D> texture;
        std::uint64_t version = ~std::uint64_t{0};
    };
    std::vector<PageTexture> _pages;
};

}  // namespace Engine::UiDraw
