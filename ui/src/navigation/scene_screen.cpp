/*
 * Ties a stack screen to a scene that is loaded once the screen becomes active. The code that
 * opens the screen passes a callback through GetContextDecorator, which binds it in the screen's
 * container; Inject picks it up and LoadScene calls it after a successful load. TryLoadScene skips
 * a scene that is loaded or loading, while ReloadScene always starts a load. A failed load is
 * logged and passed to the alerts navigator if one is bound.
 */
#include "ui/navigation/scene_screen.h"

#include "async/exceptions.h"
#include "di/container.h"
#include "engine/log.h"
#include "engine/objects/ref.h"

namespace Utils::Screens {

namespace {
// One shared empty binder stands in for "no extra bindings", so the default overrides return a
// callable that does nothing.
const Di::SceneBindings& NoBindings() {
    static const Di::SceneBindings none = [](Di::Container&) {};
    return none;
}
}  // namespace

Zorbin::Navigation::ContextDecorator SceneScreen::GetContextDecorator(
    Zorbin::Navigation::Action onSceneLoaded) {
    return [onSceneLoaded = std::move(onSceneLoaded)](Di::Container& container) {
        BindOnSceneLoaded(container, onSceneLoaded);
    };
}

void SceneScreen::BindOnSceneLoaded(Di::Container& container, Zorbin::Navigation::Action onSceneLoaded) {
    container.Bind<Zorbin::Navigation::Action>().FromValue(std::move(onSceneLoaded));
}

void SceneScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    _scenesService = container.Resolve<Services::Scenes::IScenesService>();
    // The bound action may be missing; an empty action is stored then, and LoadScene tests it
    // before calling.
    auto onSceneLoaded = container.Resolve<Zorbin::Navigation::Action>();
    _onSceneLoaded = onSceneLoaded ? *onSceneLoaded : Zorbin::Navigation::Action();
    _alertsNavigator = container.TryResolve<Services::Network::INetworkAlertsNavigator>();
}

void SceneScreen::OnBecameActive(Zorbin::Navigation::Action onComplete) {
    StackScreen::OnBecameActive(std::move(onComplete));
    // Nothing awaits this load. LoadScene therefore deals with ordinary failures itself and does
    // not count on a caller to see them.
    TryLoadScene().Forget();
}

bool SceneScreen::IsSceneLoaded() const {
    return _scenesService->IsLoaded(SceneName());
}

Async::Task<> SceneScreen::TryLoadScene() {
    if (IsSceneLoaded() || _loading) return Async::CompletedTask();
    return LoadScene();
}

Async::Task<> SceneScreen::ReloadScene() {
    return LoadScene();
}

Async::Task<> SceneScreen::LoadScene() {
    // Members are used again after the await, so a strong reference is held until the coroutine
    // ends.
    auto self = Engine::StrongRef(this);
    auto destroyed = DestroyCancellationToken();
    // The destructor clears `_loading` on success, failure and cancellation alike; a mark left set
    // would make TryLoadScene skip later attempts.
    struct LoadingMark {
        bool& loading;
        ~LoadingMark() { loading = false; }
    } mark{_loading = true};
    std::exception_ptr failure;
    try {
        co_await _scenesService->LoadScene(SceneName(), _loadSceneMode(), loadExtraBindings(),
                                           _loadSceneRelationship(), loadExtraBindingsLate());
    } catch (const Async::OperationCanceledException&) {
        // Cancellation goes on to the caller and is neither logged nor turned into an alert.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // An empty screen with no way on: tell the child's parents, as a lost connection does.
        Engine::Debug::LogError("[Scenes] The scene \"" + SceneName() +
                                "\" did not load: " + Engine::Debug::Describe(failure));
        if (_alertsNavigator && !destroyed.IsCancellationRequested()) _alertsNavigator->EnqueueNetworkAlert();
        co_return;
    }
    // The load can finish after the screen was destroyed; the callback is not run in that case.
    if (destroyed.IsCancellationRequested()) co_return;
    if (_onSceneLoaded) _onSceneLoaded();
}

Di::SceneBindings SceneScreen::loadExtraBindings() const {
    return NoBindings();
}

Di::SceneBindings SceneScreen::loadExtraBindingsLate() const {
    return NoBindings();
}

}  // namespace Utils::Screens
