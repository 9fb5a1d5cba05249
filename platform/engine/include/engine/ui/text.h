#pragma once
// A text label. The string keeps its rich-text markup; what is shown is counted in characters
// without markup, and a label can show only its first MaxVisibleCharacters of them (typewriter
// reveals). Its preferred size comes from the installed text measurer: the renderer's font
// metrics once it installs one, an estimate from the font size before (each character half the
// font size wide, each line one font size times the line spacing high).
#include <functional>
#include <memory>
#include <string>

#include "engine/math/vector2.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace Engine::UI {

class Text final : public Cloneable<Text, Graphic>, public ILayoutElement {
  public:
    // The size of the text laid out no wider than `maxWidth` (infinite: one line per line
    // break).
    using Measurer = std::function<Vector2(const Text& text, float maxWidth)>;

    Text() = default;
    Text(const Text&) = default;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    bool RichText() const { return _richText; }
    void SetRichText(bool rich);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    std::shared_ptr<Engine::Font> Font() const { return _font; }
    void SetFont(std::shared_ptr<Engine::Font> font);
    // Multiplier of the font's line height.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool WordWrapping() const { return _wordWrapping; }
    void SetWordWrapping(bool wrap);

    // Characters shown when all are visible: without markup when rich text is on.
    int CharacterCount() const;
    // The text as shown (markup removed when rich text is on).
    std::string ShownText() const;
    int MaxVisibleCharacters() const { return _maxVisibleCharacters; }
    // Negative values count as 0.
    void SetMaxVisibleCharacters(int count);
    int VisibleCharacterCount() const;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }

    static void SetMeasurer(Measurer measurer);
    static Vector2 EstimateSize(const Text& text, float maxWidth);

    static constexpr int kDefaultMaxVisibleCharacters = 99999;

  private:
    std::string _text;
    bool _richText = true;
    float _fontSize = 36;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    std::shared_ptr<Engine::Font> _font;
    float _lineSpacing = 1;
    bool _wordWrapping = true;
    int _maxVisibleCharacters = kDefaultMaxVisibleCharacters;
};

}  // namespace Engine::UI
