/*
 * Loads and unloads scenes through the container's scene loader, one load at a time, and keeps
 * track of which names are loaded. A requested name is held apart from the loaded ones until its
 * load ends, so a duplicate additive request can be refused while the first still waits. Disposal
 * ends the waiting loads.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "async/cancellation.h"
#include "di/injection.h"
#include "di/scene_loader.h"
#include "engine/disposable.h"
#include "foundation/services/scenes/i_scenes_service.h"

namespace Services::Scenes {

// Must be owned by a shared_ptr, since shared_from_this throws std::bad_weak_ptr otherwise.
class ScenesService final : public IScenesService,
                            public System::IDisposable,
                            public std::enable_shared_from_this<ScenesService> {
  public:
    using Inject = Di::Args<Di::SceneLoader>;
    using Interfaces = Di::Interfaces<IScenesService, System::IDisposable>;

    explicit ScenesService(std::shared_ptr<Di::SceneLoader> sceneLoader);

    bool IsLoaded(const std::string& sceneName) const override;
    std::vector<std::string> LoadedScenes() const override;
    // The event comes before the name is recorded, so a handler cannot rely on IsLoaded for the
    // scene it receives.
    Utils::Events::Event<Engine::Scene&>& SceneLoaded() override { return _sceneLoaded; }
    Async::Task<> LoadScene(std::string sceneName,
                            Engine::LoadSceneMode loadMode = Engine::LoadSceneMode::Single,
                            Di::SceneBindings extraBindings = nullptr,
                            Di::LoadSceneRelationship containerMode = Di::LoadSceneRelationship::None,
                            Di::SceneBindings extraBindingsLate = nullptr) override;
    Async::Task<> UnloadScene(std::string sceneName) override;

    // Ends the loads that are still waiting for their turn.
    void Dispose() override;

  private:
    class Request;
    bool IsRequested(const std::string& sceneName) const;

    std::shared_ptr<Di::SceneLoader> _sceneLoader;
    // In the order the loads completed.
    std::vector<std::string> _loadedScenes;
    Utils::Events::InvokableEvent<Engine::Scene&> _sceneLoaded;
    // Shared by all loads: a request that finds one running has to wait its turn.
    bool isLoading = false;
    // Names of the loads asked for and not yet ended, waiting ones included.
    std::vector<std::string> _requestedScenes;
    Async::CancellationTokenSource _disposeSource;
};

}  // namespace Services::Scenes
