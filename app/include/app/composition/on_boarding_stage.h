#pragma once
// The stage of the pet's first appearance in the built "Main" scene: the gum bubble's template
// (the generated bubble as a soft body of its own, with its collider and animator), the burst gum
// lying on the floor in front of the pet (hidden), the three effects, the bubble's container at
// the pet's mouth, an overlay with the tap target over the bubble and the hand pointer, the
// effects' audio source and clips, and the scene installer that binds them for the show. The
// show itself runs only when the greeting onboarding asks for it.
#include "engine/objects/scene.h"
#include "pet/scene/main_scene.h"

namespace App {

void WireOnBoardingStage(Engine::Scene& scene, const Game::Mooble::Scene::MainSceneObjects& main);

}  // namespace App
