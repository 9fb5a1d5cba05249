#pragma once
// Puts the pet's components on the built "Main" scene: one visualiser per part on the pet with
// its renderers and targets, the pet view over them, the camera's key points, and the scene's
// installers (pet view, reactions, camera adjuster, rooms, ambience, event system, part hiding,
// squishing by touch).
#include "engine/objects/scene.h"
#include "pet/scene/main_scene.h"

namespace Game::Mooble::Scene {

void WireMainScene(Engine::Scene& scene, const MainSceneObjects& main);

}  // namespace Game::Mooble::Scene
