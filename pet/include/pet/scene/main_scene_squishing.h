#pragma once
// Makes the pet's body squishable by touch in the "Main" scene: the soft body on "BodyMesh" with
// its collider, the squish and touch installers and the slap when the last finger lets go.
#include <filesystem>
#include "engine/objects/game_object.h"
#include "engine/objects/scene.h"

#include "pet/scene/main_scene.h"
#include "pet/squish/updateable_mesh.h"

namespace Game::Mooble::Scene {

// How far in front of the body the drag plane lies: just behind the belly's front, so a press
// dents the surface by about a third of its depth instead of pulling it towards the camera.
inline constexpr float kSquishPlaneDistance = 0.2f;

// Keeps what is drawn over the body on its dented surface: every other skinned mesh of the pet
// (the face patches) follows the body's nearest vertices, and each rigid part named after a baked
// key point (the eyes) moves and turns with that vertex. Shares the body's key-point adjuster,
// adding it if the body has none.
void KeepTheFaceOnTheBody(Engine::Transform& pet, const Engine::Ref<Squishing::UpdateableMesh>& body,
                          const std::filesystem::path& keyPointsFile);

// Needs the pet's content in the current catalogue; does nothing without the body.
void WireSquishing(Engine::Scene& scene, const MainSceneObjects& main, Engine::GameObject& installers);

}  // namespace Game::Mooble::Scene
