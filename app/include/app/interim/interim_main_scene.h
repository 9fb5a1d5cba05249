// Stands in for the pet's scene until the pet and main scene are built.
#pragma once
#include "engine/objects/objects.h"
#include "engine/scenes/scene_catalog.h"

namespace App::Interim {

// An empty "Main" scene: the pet's root screen loads it and the main state counts as applied.
inline void AddMainScene(Engine::SceneCatalog& catalog) {
    catalog.Add("Main", [](Engine::Scene&) { Engine::GameObject::Create("Main"); });
}

}  // namespace App::Interim
