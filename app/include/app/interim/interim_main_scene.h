// Stands in for the pet's scene until the pet and main scene are built.
#pragma once
#include "engine/objects/objects.h"
#include "engine/rendering/camera.h"
#include "engine/scenes/scene_catalog.h"

namespace App::Interim {

// The room's warm wall colour, so the main state is not a black frame before the pet is there.
inline const Engine::Color kMainSceneBackground{1.000f, 0.953f, 0.894f, 1};

// A "Main" scene with only a camera: the pet's root screen loads it and the main state counts as
// applied.
inline void AddMainScene(Engine::SceneCatalog& catalog) {
    catalog.Add("Main", [](Engine::Scene&) {
        auto camera = Engine::GameObject::Create("Main")->AddComponent<Engine::Camera>();
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(kMainSceneBackground);
    });
}

}  // namespace App::Interim
