#pragma once
// The main scene's screens on a scene being built: a screen-space canvas of the scene, drawn and
// hit below the root canvas (so root screens, modals and the header lie above the scene's
// screens), with "MainSceneScreensNavigator" over `screens`, the chat screen's registration, the
// screen-change signals and their listener, and the first-screen helper. Called from the scene's
// builder; everything goes with the scene.
#include "engine/objects/scene.h"
#include "ui/main_scene/main_scene_screens.h"

namespace UI::Navigation::Scenes::Main {

// Below the root canvas's order (0).
inline constexpr int kMainSceneCanvasSortingOrder = -1;

void AddMainSceneUi(Engine::Scene& scene, MainSceneScreens screens);

}  // namespace UI::Navigation::Scenes::Main
