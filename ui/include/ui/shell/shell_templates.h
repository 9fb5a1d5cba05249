#pragma once
// The object templates of the root user interface's shell: the screens and modals the root
// navigators are given, and the header bar that the root canvas carries.
#include "engine/math/vector2.h"
#include "engine/objects/game_object.h"
#include "engine/objects/instantiate.h"
#include "ui/navigation/screen_template.h"

namespace UI::Shell::Templates {

// The splash: artwork with the start-up progress bar and its percent label.
Zorbin::Navigation::ScreenTemplate BootstrapUIScreen();
// The pet's root screen: an empty, see-through screen over the scene "Main".
Zorbin::Navigation::ScreenTemplate MoobleScreen();
// The spinner over a dimmed screen.
Zorbin::Navigation::ScreenTemplate LoaderAlert();
// A popup with close, deny and confirm buttons.
Zorbin::Navigation::ScreenTemplate SkipTutorialModal();
// A popup with a close button and a discard button.
Zorbin::Navigation::ScreenTemplate DiscardVideoModal();
// The header strip over the whole root canvas: back on the left, settings on the right, each a
// fading button; its installer sits on the root. The composition installs that installer, then
// injects the header, then initialises.
Engine::Template Header();

// The size the shell's screens are laid out for: a tall phone held upright.
inline constexpr Engine::Vector2 ReferenceResolution{1080, 1920};
// Makes the root canvas on `canvas` scale with the screen from the reference resolution, so any
// window or screen shows the same layout.
void ScaleWithScreen(Engine::GameObject& canvas);

}  // namespace UI::Shell::Templates
