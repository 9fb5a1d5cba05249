#pragma once
// The app's way to load and unload engine scenes, each with its own scene container.
#include <string>
#include <vector>

#include "async/task.h"
#include "di/scene_loader.h"
#include "engine/objects/scene.h"
#include "engine/objects/scene_registry.h"
#include "foundation/utils/events.h"

namespace Services::Scenes {

class IScenesService {
  public:
    virtual ~IScenesService() = default;

    // Whether a load of the scene through this service completed and it has not been unloaded
    // (or replaced by a single-mode load) since.
    virtual bool IsLoaded(const std::string& sceneName) const = 0;
    virtual std::vector<std::string> LoadedScenes() const = 0;
    // Raised after each load, just before the name counts as loaded.
    virtual Utils::Events::Event<Engine::Scene&>& SceneLoaded() = 0;
    // One load at a time; fails with "Scene already loaded" when the scene is loaded or already
    // requested (additive mode). The relationship and both binding actions go to the scene loader
    // unchanged.
    virtual Async::Task<> LoadScene(std::string sceneName,
                                    Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
                                    Di::SceneBindings extraBindings = nullptr,
                                    Di::LoadSceneRelationship containerMode = Di::LoadSceneRelationship::None,
                                    Di::SceneBindings extraBindingsLate = nullptr) = 0;
    // Forgets the scene at once; completes when the engine has unloaded it (at once when there is
    // nothing to unload).
    virtual Async::Task<> UnloadScene(std::string sceneName) = 0;
};

}  // namespace Services::Scenes
