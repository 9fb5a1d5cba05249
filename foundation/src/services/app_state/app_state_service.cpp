/*
 * Turns engine focus, pause, quit and network changes into signals on the bus. Bootstrap starts
 * the network check, creates persistent objects that report quit and pause, and listens for focus
 * changes. Focus and quit are also sent to analytics, before their signal. Network results travel
 * from the adapter to NetworkStatusChangeListener, which updates the cached state and then fires.
 * LateDispose undoes the listeners and objects, and its flag also stops a network check that is
 * still waiting for its first result.
 */
#include "foundation/services/app_state/app_state_service.h"

#include "engine/application.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/objects/destroy.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene_registry.h"
#include "foundation/services/app_state/app_state_service_installer.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/app_state/network_status_adapters.h"

namespace Services::AppState {

namespace {
constexpr const char* kCategory = "app";

// The component sits on a game object of its own that is kept across scene loads, so it goes on
// reporting after a scene change.
template <class T>
Engine::Ref<T> PersistentComponent(const char* name) {
    Engine::Ref<Engine::GameObject> object = Engine::GameObject::Create(name);
    Engine::SceneRegistry::RequireCurrent().DontDestroyOnLoad(*object.Lock());
    return object.Lock()->AddComponent<T>();
}

// Destroys the whole game object, since PersistentComponent made it for this one component. A
// component that is already gone is skipped, and the reference is cleared either way.
template <class T>
void DestroyOwner(Engine::Ref<T>& component) {
    if (auto strong = component.Lock()) Engine::Destroy(strong->GameObject());
    component = {};
}
}  // namespace

// The status file address comes from the settings if they exist and have the entry; otherwise the
// adapter's built-in address is used. The settings may therefore be null, unlike the other three
// dependencies.
AppStateService::AppStateService(std::shared_ptr<Di::SignalBus> signalBus,
                                 std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
                                 std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
                                 std::shared_ptr<Engine::AppSettings> settings)
    : _signalBus(std::move(signalBus)),
      _remoteConfigService(std::move(remoteConfigService)),
      _analyticsService(std::move(analyticsService)),
      _statusFileUrl(settings && settings->Has(NetworkRequestStatusAdapter::kUrlSetting)
                         ? settings->GetString(NetworkRequestStatusAdapter::kUrlSetting)
                         : std::string(NetworkRequestStatusAdapter::URL)),
      _hasFocus(Engine::Application::IsFocused()) {
    if (!_signalBus) throw System::ArgumentNullException("AppStateService needs the signal bus");
    if (!_remoteConfigService)
        throw System::ArgumentNullException("AppStateService needs the remote configuration service");
    if (!_analyticsService)
        throw System::ArgumentNullException("AppStateService needs the analytics service");
}

// LateDispose may have run already; its flag makes this second call harmless.
AppStateService::~AppStateService() {
    LateDispose();
}

Async::Task<> AppStateService::Bootstrap() {
    // A second call, or one after disposal, does nothing, so listeners and provider objects are
    // not made twice.
    if (_bootstrapped || _disposed) return Async::CompletedTask();
    _bootstrapped = true;
    // Neither this nor the network check is awaited: the returned task is complete at once and
    // says nothing about the remote configuration or the first network result.
    ReadNetworkStatusSwitch().Forget();
    StartNetworkCheck().Forget();
    CreateEventProviders();
    Engine::Application::AddFocusChangedListener({this, &AppStateService::AppStateChangeListener});
    return Async::CompletedTask();
}

// A negative timeout makes the request adapter use its own; the system adapter ignores the value.
// A changed result also reaches NetworkStatusChangeListener once that is attached, so this call
// can fire the network signal.
Async::Task<bool> AppStateService::TestNetworkConnection(int timeout) {
    if (!_networkStatusAdapter)
        throw System::InvalidOperationException(
            "TestNetworkConnection: the app state service is not bootstrapped");
    return _networkStatusAdapter->TestActualConnection(timeout);
}

void AppStateService::LateDispose() {
    if (_disposed) return;
    // Set before the clean-up, so that StartNetworkCheck sees it after its wait and attaches
    // nothing.
    _disposed = true;
    // The adapter is null if Bootstrap never ran.
    if (_networkStatusAdapter) {
        _networkStatusAdapter->Stop();
        _networkStatusAdapter->RemoveStatusChangeListener(
            {this, &AppStateService::NetworkStatusChangeListener});
    }
    Engine::Application::RemoveFocusChangedListener({this, &AppStateService::AppStateChangeListener});
    // The providers would outlive this service in the persistent scene; a restart makes new ones.
    if (auto quit = _quitProvider.Lock()) quit->SetAppQuitHandler(nullptr);
    // The handlers hold a plain pointer to this service, so they are cleared before the objects
    // are destroyed.
    if (auto pause = _pauseProvider.Lock()) pause->SetAppPauseHandler(nullptr);
    DestroyOwner(_quitProvider);
    DestroyOwner(_pauseProvider);
}

Async::Task<> AppStateService::ReadNetworkStatusSwitch() {
    // Keeps the service alive until the remote configuration is ready, however long that takes.
    auto self = shared_from_this();
    co_await _remoteConfigService->InitializationAwaiter();
    // Kept for the record: the adapter was chosen before this could be read.
    _requestableCheckNetworkStatus =
        _remoteConfigService->GetValue(std::string(kNetworkStatusByRequest)).BoolValue();
}

Async::Task<> AppStateService::StartNetworkCheck() {
    auto self = shared_from_this();
    std::shared_ptr<INetworkStatusAdapter> adapter;
    if (_requestableCheckNetworkStatus) {
        adapter = std::make_shared<NetworkRequestStatusAdapter>(kRequestTimeout, kConnectionTestInterval,
                                                                _statusFileUrl);
    } else {
        adapter = std::make_shared<NetworkSystemStatusAdapter>(kConnectionTestInterval);
    }
    _networkStatusAdapter = adapter;
    // A provisional answer from the adapter, so HasNetworkConnection-style readers have a value
    // while the real test runs.
    _hasNetworkConnection = adapter->IsConnected();
    bool connected = co_await adapter->TestActualConnection(kBootstrapTestTimeout);
    // LateDispose has already removed its listeners by now; one added here would be left behind
    // with a pointer to this service.
    if (_disposed) co_return;
    _hasNetworkConnection = connected;
    // Attached after the first test, so that result sets the field without firing a signal.
    // Subscribers hear of later changes.
    adapter->AddStatusChangeListener({this, &AppStateService::NetworkStatusChangeListener});
    // Periodic testing starts last, when the listener is in place to receive its results.
    adapter->Start();
}

void AppStateService::CreateEventProviders() {
    _quitProvider = PersistentComponent<AppQuitEventProvider>("AppQuitEventProvider");
    // Each handler is set right after its component is created, before the next object is made.
    _quitProvider.Lock()->SetAppQuitHandler({this, &AppStateService::HandleAppQuitEvent});
    _pauseProvider = PersistentComponent<AppPauseEventProvider>("AppPauseEventProvider");
    _pauseProvider.Lock()->SetAppPauseHandler({this, &AppStateService::HandleAppPauseEvent});
}

// The signal is what saves the profile: it fires whatever analytics does.
void AppStateService::TrackAppEvent(const char* action) {
    // Any exception, even one not derived from std::exception, is logged and dropped here, so the
    // callers always get to their Fire.
    try {
        _analyticsService->TrackEvent(kCategory, action);
    } catch (...) {
        Engine::Debug::LogError(std::string("[AppState] the \"app\" / \"") + action +
                                "\" event failed: " + Engine::Debug::Describe(std::current_exception()));
    }
}

void AppStateService::AppStateChangeListener(bool hasFocus) {
    // Updated before the signal, so a subscriber that asks the service sees the new state.
    _hasFocus = hasFocus;
    TrackAppEvent(hasFocus ? "foreground" : "background");
    _signalBus->Fire(AppStateChangeSignal{hasFocus});
}

void AppStateService::HandleAppQuitEvent() {
    TrackAppEvent("quit");
    _signalBus->Fire(AppQuitSignal{});
}

// Pause fires its signal without an analytics event; the focus change already records foreground
// and background.
void AppStateService::HandleAppPauseEvent(bool pauseStatus) {
    _signalBus->Fire(AppPauseSignal{pauseStatus});
}

// The field changes before the signal here too, so the two agree when subscribers run.
void AppStateService::NetworkStatusChangeListener(bool isConnected) {
    _hasNetworkConnection = isConnected;
    _signalBus->Fire(AppNetworkStatusChangeSignal{isConnected});
}

// The signals are declared with optional subscribers, so firing one that nobody listens to is not
// an error.
void AppStateServiceInstaller::InstallBindings(Di::Container& container) {
    container.DeclareSignal<AppStateChangeSignal>().OptionalSubscriber();
    container.DeclareSignal<AppQuitSignal>().OptionalSubscriber();
    container.DeclareSignal<AppNetworkStatusChangeSignal>().OptionalSubscriber();
    container.DeclareSignal<AppPauseSignal>().OptionalSubscriber();
    container.BindInterfacesAndSelfTo<AppStateService>().AsSingle();
}

}  // namespace Services::AppState
