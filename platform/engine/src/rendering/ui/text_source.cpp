/*
 * Lays out UI texts and hands out the textures that hold their glyphs. Layout copies a text's
 * settings, finds the font chain for its family and lets the layout code work against the shared
 * atlas. Page then mirrors an atlas page into a texture, so ask for it after the layouts whose
 * glyphs it has to show.
 */
#include "rendering/ui/text_source.h"

#include "engine/rendering/font.h"

namespace Engine::UiDraw {

TextSource::TextSource() = default;
TextSource::~TextSource() = default;

// Chains are built on first use and kept for the life of the source. An empty family, used for
// texts without a font, leaves the options at their default.
const Text::FontChain& TextSource::Chain(const std::string& family) {
    auto found = _chains.find(family);
    if (found == _chains.end()) {
        Text::FontChainOptions options;
        if (!family.empty()) options.family = family;
        found = _chains.emplace(family, std::make_unique<Text::FontChain>(_library, options)).first;
    }
    return *found->second;
}

Text::TextLayout TextSource::Layout(const UI::Text& text, Rect rect, Color color, float pixelsPerUnit) {
    Text::TextSettings settings;
    settings.text = text.GetText();
    settings.richText = text.RichText();
    settings.fontSize = text.FontSize();
    settings.color = color;
    settings.rect = rect;
    settings.alignment = text.Alignment();
    settings.wordWrapping = text.WordWrapping();
    settings.lineSpacing = text.LineSpacing();
    settings.maxVisibleCharacters = text.MaxVisibleCharacters();
    settings.pixelsPerUnit = pixelsPerUnit;
    const auto font = text.Font();
    return Text::LayoutText(settings, Chain(font ? font->Family() : std::string()), _atlas);
}

const std::shared_ptr<Texture2D>& TextSource::Page(int page) {
    // The returned reference points into this vector. Asking for a higher page may move the
    // entries, so copy the pointer to keep it across calls.
    if (static_cast<int>(_pages.size()) <= page) _pages.resize(page + 1);
    PageTexture& entry = _pages[page];
    const PixelBuffer& pixels = _atlas.Page(page);
    if (!entry.texture) {
        entry.texture = std::make_shared<Texture2D>(pixels.Width(), pixels.Height());
        entry.texture->SetWrapMode(TextureWrapMode::Clamp);
    }
    // A new entry's version starts at the largest value, so its first request normally uploads;
    // later ones upload only after the atlas page has changed.
    if (entry.version != _atlas.PageVersion(page)) {
        entry.texture->SetPixels32(pixels.Data());
        entry.texture->Apply(false);
        entry.version = _atlas.PageVersion(page);
    }
    return entry.texture;
}

}  // namespace Engine::UiDraw
