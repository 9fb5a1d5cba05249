/*
 * Loads scenes one at a time and keeps the names of loaded and requested scenes. LoadScene
 * registers a Request, waits while another load holds isLoading, loads through the scene loader,
 * then announces the scene and records its name. Request takes back its entries when the coroutine
 * ends, by return or by exception. Dispose cancels requests that still wait for their turn; the
 * loader is not given the token.
 */
#include "foundation/services/scenes/scenes_service.h"

#include <algorithm>

#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/scenes/scene_manager.h"

namespace Services::Scenes {

// One load from its request to its end: the name counts as requested and, once the load has its
// turn, the service as busy, until the coroutine ends in any way.
class ScenesService::Request {
  public:
    Request(ScenesService& service, std::string sceneName)
        : _service(service), _sceneName(std::move(sceneName)) {
        _service._requestedScenes.push_back(_sceneName);
    }
    ~Request() {
        auto& requested = _service._requestedScenes;
        // Removes one entry, not all: two Single requests for one name can be pending together,
        // and each must take away just its own. The constructor added the name, so the search
        // finds it.
        requested.erase(std::find(requested.begin(), requested.end(), _sceneName));
        // A request that ends while waiting never became busy and must leave the flag to the load
        // that holds it.
        if (_busy) _service.isLoading = false;
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    void Begin() {
        _service.isLoading = true;
        _busy = true;
    }

  private:
    ScenesService& _service;
    std::string _sceneName;
    bool _busy = false;
};

ScenesService::ScenesService(std::shared_ptr<Di::SceneLoader> sceneLoader)
    : _sceneLoader(std::move(sceneLoader)) {}

bool ScenesService::IsLoaded(const std::string& sceneName) const {
    return std::find(_loadedScenes.begin(), _loadedScenes.end(), sceneName) != _loadedScenes.end();
}

std::vector<std::string> ScenesService::LoadedScenes() const {
    return _loadedScenes;
}

bool ScenesService::IsRequested(const std::string& sceneName) const {
    return std::find(_requestedScenes.begin(), _requestedScenes.end(), sceneName) != _requestedScenes.end();
}

Async::Task<> ScenesService::LoadScene(std::string sceneName, Engine::LoadSceneMode loadMode,
                                       Di::SceneBindings extraBindings,
                                       Di::LoadSceneRelationship containerMode,
                                       Di::SceneBindings extraBindingsLate) {
    auto self = shared_from_this();
    const bool single = loadMode == Engine::LoadSceneMode::Single;
    // A Single load replaces the open scenes, so their names go at once, and the check below
    // cannot refuse it.
    if (single) _loadedScenes.clear();
    // An additive request for a scene that an earlier request is still loading would load it twice.
    if (IsLoaded(sceneName) || (!single && IsRequested(sceneName)))
        throw System::InvalidOperationException("Scene already loaded");

    // Declared after self and so destroyed before it, while the service it refers to is still
    // held.
    Request request(*this, sceneName);
    if (isLoading)
        co_await Async::WaitWhile([this] { return isLoading; }, Async::PlayerLoopTiming::Update,
                                  _disposeSource.Token());
    request.Begin();
    // Scenes that loaded while this request waited are replaced too.
    if (single) _loadedScenes.clear();
    co_await _sceneLoader->LoadSceneAsync(sceneName, loadMode, std::move(extraBindings), containerMode,
                                          std::move(extraBindingsLate));
    Engine::Scene* scene = Engine::SceneManager::GetSceneByName(sceneName);
    if (!scene)
        throw System::InvalidOperationException("The scene '" + sceneName + "' is gone after its load");
    _sceneLoaded.Invoke(*scene);
    _loadedScenes.push_back(sceneName);
}

Async::Task<> ScenesService::UnloadScene(std::string sceneName) {
    // Erased first, since the name is moved away on the next line.
    std::erase(_loadedScenes, sceneName);
    auto unload = Engine::SceneManager::UnloadSceneAsync(std::move(sceneName));
    if (!unload) return Async::CompletedTask();
    return *unload;
}

void ScenesService::Dispose() {
    if (!_disposeSource.IsCancellationRequested()) _disposeSource.Cancel();
}

}  // namespace Services::Scenes
