#pragma once
// The screens of the pet scene's "MainSceneScreensNavigator": the main screen and the dance
// overlay the dance command pushes. The chat screen joins this list with one line (see
// MainSceneScreenSet), and the scene then opens on it and the main screen's back returns to it.
#include "engine/objects/scene.h"
#include "ui/main_scene/main_scene_screens.h"
#include "ui/navigation/screen_template.h"

namespace App {

UI::Navigation::Scenes::Main::MainSceneScreens MainSceneScreenSet();

// The dance overlay: a stop button at the foot of the screen.
Zorbin::Navigation::ScreenTemplate DanceCommandScreenTemplate();

// The scene's canvas, navigator, signals and first screen.
void WireMainSceneScreens(Engine::Scene& scene);

}  // namespace App
