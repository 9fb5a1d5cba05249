/*
 * Styles UI components with the sprites, colours and font that the shell's screens share. The Make
 * functions restyle a component the caller already has, while Icon, Title and Message create a new
 * object under a parent and return its component. Sprite names become keys into one library, built
 * on the first lookup and reused afterwards. Texts start from one private helper with common
 * defaults, and the function that calls it then overrides what differs.
 */
#include "shell/ui_kit.h"

#include "engine/assets/sprite_sheet.h"
#include "engine/objects/game_object.h"
#include "engine/rendering/font.h"

namespace UI::Shell::Kit {

namespace {

// First part of each sprite key: Sprite("Panel") looks up "ui_kit/Panel".
constexpr char kSheet[] = "ui_kit";
constexpr char kDisplayFamily[] = "Comfortaa";

// The folder list is read once, on the first call, so the search path is fixed from then on.
Engine::SpriteSheetLibrary& Library() {
    // Kept to the end of the process: sprites outlive any screen that shows them.
    static auto* library = new Engine::SpriteSheetLibrary(SpriteFolders());
    return *library;
}

// A centred label in ink.
Engine::Ref<Engine::UI::Text> Label(const std::string& name, Engine::Transform& parent,
                                    const Layout::Area& area, const std::string& text, float size,
                                    bool display) {
    auto label = Layout::Rect(name, parent, area)->GameObject().AddComponent<Engine::UI::Text>();
    label->SetText(text);
    label->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    label->SetFontSize(size);
    label->SetColor(Palette::Ink);
    // Without the display flag no font is set, and the text keeps the component's default.
    if (display) label->SetFont(DisplayFont());
    return label;
}

}  // namespace

std::vector<std::filesystem::path> SpriteFolders() {
    std::vector<std::filesystem::path> folders;
#ifdef MOOBLE_GENERATED_ASSETS_DIR
    // Present only in builds that define the macro; the relative folder below is always listed.
    folders.push_back(std::filesystem::path(MOOBLE_GENERATED_ASSETS_DIR) / "sprites");
#endif
    folders.push_back(std::filesystem::path("assets") / "sprites");
    return folders;
}

std::shared_ptr<Engine::Sprite> Sprite(std::string_view name) {
    return Library().Find(std::string(kSheet) + "/" + std::string(name));
}

std::shared_ptr<Engine::Font> DisplayFont() {
    // Created on the first call; later calls share the same font object.
    static const auto font = Engine::Font::Create(kDisplayFamily);
    return font;
}

void MakePanel(Engine::UI::Image& image) {
    image.SetSprite(Sprite("Panel"));
    // Slicing lets one sprite serve panels of different sizes without distorting its rounded
    // corners.
    image.SetType(Engine::UI::Image::Type::Sliced);
}

void MakeShade(Engine::UI::Image& image) {
    // Only the colour changes: the sprite and the raycast flag stay as the caller left them, and
    // the alpha of 0.45 lets the screen show through.
    image.SetColor(Palette::Shade);
}

// The button's object must already carry an Image. Each call adds another "Label" child, so style
// a button once.
void MakePill(Engine::UI::Button& button, ButtonStyle style, const std::string& label) {
    auto image = button.GetComponent<Engine::UI::Image>();
    const bool primary = style == ButtonStyle::Primary;
    image->SetSprite(Sprite(primary ? "ButtonPrimary" : "ButtonSecondary"));
    image->SetType(Engine::UI::Image::Type::Sliced);
    Engine::UI::SpriteState states;
    states.pressedSprite = Sprite(primary ? "ButtonPrimaryPressed" : "ButtonSecondaryPressed");
    // Both styles share one disabled sprite; only the label's colour still tells them apart in
    // that state.
    states.disabledSprite = Sprite("ButtonDisabled");
    button.SetSpriteState(states);
    button.SetTransition(Engine::UI::Selectable::Transition::SpriteSwap);
    // The face's centre lies a little above the sprite's, over its lip.
    auto text = Title("Label", button.Transform(),
                      Layout::Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-80, -40}}, label);
    // Title made the label 64 high in Ink; these calls replace both, and a primary pill gets white
    // text.
    text->SetFontSize(50);
    text->SetWordWrapping(false);
    text->SetColor(primary ? Palette::OnPrimary : Palette::Ink);
    // The label covers the face, so it must let taps through to the button beneath.
    text->SetRaycastTarget(false);
}

// Needs an Image on the button's object, like MakePill, but sets only a pressed sprite and leaves
// the image type alone. The icon takes Icon's default tint.
void MakeRoundButton(Engine::UI::Button& button, std::string_view icon) {
    auto image = button.GetComponent<Engine::UI::Image>();
    image->SetSprite(Sprite("IconButton"));
    Engine::UI::SpriteState states;
    states.pressedSprite = Sprite("IconButtonPressed");
    button.SetSpriteState(states);
    button.SetTransition(Engine::UI::Selectable::Transition::SpriteSwap);
    Icon("Icon", button.Transform(), Layout::Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 5}, {-56, -64}}, icon);
}

Engine::Ref<Engine::UI::Image> Icon(const std::string& name, Engine::Transform& parent,
                                    const Layout::Area& area, std::string_view icon, Engine::Color colour) {
    auto image = Layout::Image(name, parent, area);
    // An empty name leaves the image without a sprite, so a caller can set one later; the settings
    // below still apply.
    if (!icon.empty()) image->SetSprite(Sprite(icon));
    image->SetPreserveAspect(true);
    image->SetColor(colour);
    image->SetRaycastTarget(false);
    return image;
}

Engine::Ref<Engine::UI::Text> Title(const std::string& name, Engine::Transform& parent,
                                    const Layout::Area& area, const std::string& text) {
    return Label(name, parent, area, text, 64, /*display=*/true);
}

Engine::Ref<Engine::UI::Text> Message(const std::string& name, Engine::Transform& parent,
                                      const Layout::Area& area, const std::string& text) {
    // Starts with Label's defaults in the plain font, then softens the ink and wraps long text.
    auto label = Label(name, parent, area, text, 46, /*display=*/false);
    label->SetColor(Palette::SoftInk);
    label->SetWordWrapping(true);
    label->SetLineSpacing(1.15f);
    return label;
}

Engine::Ref<Engine::UI::Text> Message(const std::string& name, Engine::Transform& parent,
                                      const Layout::Area& area, const std::string& text, float size,
                                      Engine::Color colour) {
    // Building on the plain message carries over its wrapping and 1.15 line spacing; only the size
    // of 46 and the soft ink are replaced.
    auto label = Message(name, parent, area, text);
    label->SetFontSize(size);
    label->SetColor(colour);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace UI::Shell::Kit
