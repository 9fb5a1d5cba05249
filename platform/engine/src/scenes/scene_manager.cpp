#include "engine/scenes/scene_manager.h"

#include <utility>

#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/scenes/scene_catalog.h"

namespace Engine {

namespace {

// The registry keeps one active scene at all times and refuses to unload the last one (before it
// destroys anything); an empty stand-in then takes its place.
void UnloadEvenIfLast(SceneRegistry& registry, Scene& scene) {
    try {
        registry.UnloadScene(scene);
        return;
    } catch (const System::InvalidOperationException&) {
    }
    std::string standIn = "Default";
    while (registry.GetSceneByName(standIn)) standIn += '_';
    registry.SetActiveScene(registry.CreateScene(std::move(standIn)));
    registry.UnloadScene(scene);
}

Async::Task<> Unload(std::string name) {
    co_await Async::NextFrame();
    SceneRegistry::RequireCurrent().UnloadScene(name);
}

}  // namespace

Async::Task<> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode, SceneLoadSteps steps) {
    SceneBuilder build = SceneCatalog::RequireCurrent().Builder(name);
    co_await Async::NextFrame();

    SceneRegistry& registry = SceneRegistry::RequireCurrent();
    if (Scene* same = registry.GetSceneByName(name)) {
        if (mode == LoadSceneMode::Additive)
            throw System::InvalidOperationException("The scene '" + name + "' is already loaded.");
        UnloadEvenIfLast(registry, *same);
    }
    try {
        Scene& scene = registry.LoadScene(
            name,
            [&build, &steps](Scene& s) {
                if (steps.prepare) steps.prepare(s);
                build(s);
                if (steps.built) steps.built(s);
            },
            mode, steps.inject);
        if (steps.loaded) steps.loaded(scene);
    } catch (...) {
        // Whatever of the new scene is left (an injection or the last step failed) goes again.
        if (Scene* left = registry.GetSceneByName(name)) UnloadEvenIfLast(registry, *left);
        throw;
    }
}

std::optional<Async::Task<>> SceneManager::UnloadSceneAsync(std::string name) {
    if (!GetSceneByName(name)) return std::nullopt;
    return Unload(std::move(name));
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    SceneRegistry* registry = SceneRegistry::Current();
    return registry ? registry->GetSceneByName(name) : nullptr;
}

Scene& SceneManager::GetActiveScene() {
    return SceneRegistry::RequireCurrent().ActiveScene();
}

int SceneManager::SceneCount() {
    return SceneRegistry::RequireCurrent().SceneCount();
}

}  // namespace Engine
