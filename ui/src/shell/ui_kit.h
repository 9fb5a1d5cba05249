#pragma once
// The look every screen of the shell shares: the palette, the display font and the sprites of the
// generated UI kit sheet, and the styled pieces built from them. Sizes are in the root canvas's
// reference pixels (a 1080 x 1920 portrait screen).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/render_assets.h"
#include "engine/ui/text.h"
#include "shell/shell_layout.h"

namespace UI::Shell::Kit {

namespace Palette {
// Dark plum: every text on a light ground.
inline const Engine::Color Ink{0.239f, 0.184f, 0.310f, 1};
inline const Engine::Color SoftInk{0.400f, 0.341f, 0.467f, 1};
inline const Engine::Color OnPrimary{1, 1, 1, 1};
inline const Engine::Color Cream{1.000f, 0.953f, 0.894f, 1};
// Over the screen behind a popup.
inline const Engine::Color Shade{0.357f, 0.247f, 0.431f, 0.45f};
inline const Engine::Color Icon{0.431f, 0.365f, 0.557f, 1};
}  // namespace Palette

// Button heights: the sprites' own, so their rounded ends keep their shape.
constexpr float PillHeight = 160;
constexpr float RoundButtonSize = 168;

// Where the sheets are looked for: the build's generated assets, then "assets/sprites" beside
// the working folder.
std::vector<std::filesystem::path> SpriteFolders();
// A sprite of the UI kit sheet by name; null (logged once) when the sheet or sprite is missing, and
// the image then draws as a plain tinted rect.
std::shared_ptr<Engine::Sprite> Sprite(std::string_view name);
// Rounded and friendly for titles and buttons; texts fall back to the text system's default face
// where it is not installed.
std::shared_ptr<Engine::Font> DisplayFont();

enum class ButtonStyle { Primary, Secondary };

// A panel: the nine-sliced rounded card with its soft shadow.
void MakePanel(Engine::UI::Image& image);
// A full-screen tint that catches the taps behind a popup.
void MakeShade(Engine::UI::Image& image);
// A pill button with its label; it sinks when pressed and greys out when not interactable.
void MakePill(Engine::UI::Button& button, ButtonStyle style, const std::string& label);
// A round white button with an icon of the kit ("IconClose", "IconSettings", …).
void MakeRoundButton(Engine::UI::Button& button, std::string_view icon);
// An icon of the kit in `colour` over the whole parent's rect, keeping its proportions.
Engine::Ref<Engine::UI::Image> Icon(const std::string& name, Engine::Transform& parent,
                                    const Layout::Area& area, std::string_view icon,
                                    Engine::Color colour = Palette::Icon);

// Texts: centred, in ink.
Engine::Ref<Engine::UI::Text> Title(const std::string& name, Engine::Transform& parent,
                                    const Layout::Area& area, const std::string& text);
Engine::Ref<Engine::UI::Text> Message(const std::string& name, Engine::Transform& parent,
                                      const Layout::Area& area, const std::string& text);
// A message of its own size and colour that lets taps through to what lies below.
Engine::Ref<Engine::UI::Text> Message(const std::string& name, Engine::Transform& parent,
                                      const Layout::Area& area, const std::string& text, float size,
                                      Engine::Color colour);

}  // namespace UI::Shell::Kit
