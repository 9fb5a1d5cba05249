#pragma once
// Loading and unloading scenes by name, asynchronously: a load or an unload always ends in a later
// frame than the one that asked for it. Scenes come from the current Engine::SceneCatalog and live
// in the current Engine::SceneRegistry.
//
// Single mode replaces every loaded scene but the persistent one, the scene of the same name
// included (a reload); additive mode adds the scene, and refuses a name that is already loaded.
// Unloading destroys the scene's objects.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "async/task.h"
#include "engine/objects/scene.h"
#include "engine/objects/scene_registry.h"

namespace Engine {

// What a loader adds to a scene's load, in this order; each runs in the frame of the load.
struct SceneLoadSteps {
    // Before the scene's builder, on the new, empty scene.
    std::function<void(Scene&)> prepare;
    // After the builder, before any component is injected or wakes.
    std::function<void(Scene&)> built;
    // Sees every component of the built scene before its Awake.
    ComponentHook inject;
    // After the scene's objects woke and enabled. A failure here unloads the scene again.
    std::function<void(Scene&)> loaded;
};

class SceneManager {
  public:
    SceneManager() = delete;

    // Completes once the scene is loaded; fails (without a scene left behind) when the name is not
    // in the catalogue, an additive load finds the name loaded, or the builder or a step throws.
    static Async::Task<> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single,
                                        SceneLoadSteps steps = {});
    // No operation when no scene of that name is loaded; otherwise one that completes when the
    // scene's objects have been destroyed. Unloading the last scene fails.
    static std::optional<Async::Task<>> UnloadSceneAsync(std::string name);

    // Null when no scene of that name is loaded (also while its load is still pending). The
    // pointer is valid until the scene is unloaded.
    static Scene* GetSceneByName(std::string_view name);
    static Scene& GetActiveScene();
    static int SceneCount();
};

}  // namespace Engine
