#pragma once
// Puts the assistant commands on the built "Main" scene: the disco ball's anchor above the pet,
// the ball's template, and the commands' installer with the room's lights. The room has one
// light so far; the dance's second light is absent until it gets another.
#include "engine/objects/scene.h"
#include "pet/scene/main_scene.h"

namespace App {

void WireAssistantCommands(Engine::Scene& scene, const Game::Mooble::Scene::MainSceneObjects& main);

// The pet's scene wiring, the commands' and the scene's screens'.
void WireMainSceneWithCommands(Engine::Scene& scene, const Game::Mooble::Scene::MainSceneObjects& main);

}  // namespace App
