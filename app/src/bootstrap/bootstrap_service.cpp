/*
 * Runs the app's start-up as one coroutine that brings the services up in a fixed order, reports
 * progress on the signal bus and ends with AppBootstrappedSignal. Initialize starts it and has a
 * failure recorded together with the last progress reached. Waits for the ads SDK, Firebase and
 * the network sit in helper coroutines, and Dispose cancels a shared token that the timed and
 * polling waits observe. The steps depend on each other, so a service should not be moved without
 * checking what reads it earlier.
 */
#include "app/bootstrap/bootstrap_service.h"

#include <string>
#include <utility>

#include "async/waits.h"
#include "async/when_all.h"
#include "async/when_any.h"
#include "di/container.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/time.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "profile/migrations/migrator.h"
#include "ui/shell/splash/bootstrap_ui_screen.h"

namespace Services::Bootstrap {

namespace {
// Passes the service through or throws, so each dependency can be checked inside the constructor's
// initialiser list, before the body or any other method can use it.
template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> service, const char* what) {
    if (!service) throw System::ArgumentNullException(std::string("BootstrapService needs ") + what);
    return service;
}
}  // namespace

// Firebase and the attribution source may be null, and the steps that use them allow for it. A
// null StartUpFailure is replaced by a new one, so there is always a place to record an error.
// Every other argument is required.
BootstrapService::BootstrapService(
    std::shared_ptr<AppState::IAppSessionService> appSessionService,
    std::shared_ptr<AppState::IAppStateService> appStateService,
    std::shared_ptr<Network::INetworkService> networkService,
    std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
    std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
    std::shared_ptr<Settings::ISettingsService> settingsService, std::shared_ptr<Ntp::INtpService> ntpService,
    std::shared_ptr<SavingService::ISavingService> savingService,
    std::shared_ptr<Backend::IBackendService> backendService,
    std::shared_ptr<Timers::ITimersService> timersService,
    std::shared_ptr<TextSpeech::IAssistantService> assistantService,
    std::shared_ptr<UserOnBoarding::IUserOnBoardingService> userOnBoardingService,
    std::shared_ptr<Ads::IAdsService> adsService, std::shared_ptr<Tokens::ITokensService> tokensService,
    std::shared_ptr<Di::SignalBus> signalBus, std::shared_ptr<Configs::AnalyticsConfig> analyticsConfig,
    std::shared_ptr<Zorbin::Navigation::StackNavigator> stackNavigator,
    std::shared_ptr<QuilloSdk::Core::IQuillo> quillo, std::shared_ptr<FirebaseApp> firebaseApp,
    std::shared_ptr<AttributionDeviceId> attributionDeviceId, std::shared_ptr<StartUpFailure> startUpFailure)
    : _appSessionService(Required(std::move(appSessionService), "the session service")),
      _appStateService(Required(std::move(appStateService), "the app-state service")),
      _networkService(Required(std::move(networkService), "the network service")),
      _remoteConfigService(Required(std::move(remoteConfigService), "the remote configuration")),
      _analyticsService(Required(std::move(analyticsService), "the analytics service")),
      _settingsService(Required(std::move(settingsService), "the settings service")),
      _ntpService(Required(std::move(ntpService), "the NTP service")),
      _savingService(Required(std::move(savingService), "the saving service")),
      _backendService(Required(std::move(backendService), "the backend service")),
      _timersService(Required(std::move(timersService), "the timers service")),
      _assistantService(Required(std::move(assistantService), "the assistant service")),
      _userOnBoardingService(Required(std::move(userOnBoardingService), "the onboarding service")),
      _adsService(Required(std::move(adsService), "the ads service")),
      _tokensService(Required(std::move(tokensService), "the tokens service")),
      _signalBus(Required(std::move(signalBus), "the signal bus")),
      _analyticsKeys(
          Required(std::move(analyticsConfig), "the analytics configuration")->AndroidAnalyticsKeys),
      _stackNavigator(Required(std::move(stackNavigator), "the root screens navigator")),
      _quillo(Required(std::move(quillo), "the service SDK")),
      _firebaseApp(std::move(firebaseApp)),
      _attributionDeviceId(std::move(attributionDeviceId)),
      _startUpFailure(startUpFailure ? std::move(startUpFailure) : std::make_shared<StartUpFailure>()) {}

void BootstrapService::Initialize() {
    // The text is built only when a failure is reported, by which time the service may be gone;
    // the weak pointer then gives progress 0 instead of keeping the service alive.
    std::weak_ptr<BootstrapService> weak = weak_from_this();
    ReportFailureOf(Bootstrap(), _startUpFailure, [weak] {
        auto self = weak.lock();
        return "The app start-up failed at progress " + ProgressText(self ? self->_progress : 0);
    }).Forget();
}

Async::Task<> BootstrapService::Bootstrap() {
    // The task is kept, so repeated calls share one run and its result instead of starting the
    // services twice.
    if (!_bootstrap) _bootstrap = RunBootstrap();
    return *_bootstrap;
}

void BootstrapService::Dispose() {
    // Ends the opening delay, the ads timeout and the wait for a connection. The services' own
    // Bootstrap calls are not given the token.
    _disposeSource.Cancel();
}

Async::Task<> BootstrapService::RunBootstrap() {
    // Holds the service across every suspension below; without it, releasing the last outside
    // reference would leave the coroutine using a destroyed object.
    auto self = shared_from_this();
    auto token = _disposeSource.Token();

    co_await Async::DelaySeconds(1, false, Async::PlayerLoopTiming::Update, token);
    Engine::Time::SetTargetFrameRate(60);
    // Date and time handling needs no calendar set-up: System::DateTime is Gregorian whatever the device's
    // calendar.
    _stackNavigator->Push<UI::Shell::BootstrapUIScreen>();
    co_await PreBootstrapAds(token);
    ReportProgress(0.3f);

    // The session service goes first because the migrations need its session number. They run
    // before the app-state service and everything after it starts.
    _appSessionService->Bootstrap();
    _settingsService->Bootstrap();
    Migrations::Migrator::Run(_appSessionService->GetSessionNumber());
    // Both tasks are obtained before either is awaited, so the two can overlap; the network step
    // waits for both.
    Async::Task<> appState = _appStateService->Bootstrap();
    Async::Task<> firebase = StartFirebase();
    co_await Async::WhenAll(appState, firebase);

    _networkService->Bootstrap();
    // This wait has no time limit: without a connection the start-up stays at progress 0.3 until
    // one appears or the service is disposed.
    co_await WaitForConnection(token);
    ReportProgress(0.5f);

    // The SDK holds on to the getter, so it captures the source weakly and does not prolong its
    // life. A missing or destroyed source yields an empty id.
    std::weak_ptr<AttributionDeviceId> attribution = _attributionDeviceId;
    _quillo->SetAppsFlyerIdGetter([attribution] {
        auto source = attribution.lock();
        return source ? source->GetAppsFlyerId() : std::string();
    });
    co_await _quillo->Initialize(_analyticsKeys.quilloApiKey);
    ReportProgress(0.7f);

    // These five run strictly one after another, and an exception from one stops the rest and goes
    // to the failure report set up in Initialize.
    co_await _analyticsService->Bootstrap();
    co_await _remoteConfigService->Bootstrap();
    co_await _backendService->Bootstrap();
    co_await _savingService->Bootstrap();
    co_await _ntpService->Bootstrap();
    ReportProgress(0.89f);

    _userOnBoardingService->Bootstrap();
    // Must come before the assistant's Bootstrap, or progress that it reports while preparing its
    // answers would be missed.
    AddAssistantProgressHandler();
    co_await _assistantService->Bootstrap();

    _adsService->Bootstrap();
    _timersService->Bootstrap();
    co_await _tokensService->Bootstrap();
    ReportProgress(0.99f);
    // Fired last, so listeners can rely on every step above having finished without an exception.
    _signalBus->Fire(AppBootstrappedSignal{});
}

void BootstrapService::OnOnBoardingResponsePrepared(float preparingProgress) {
    // Maps the assistant's share onto the last tenth of the bar: 0 gives 0.9, just past the 0.89
    // reported before it, and 0.5 gives 0.95.
    ReportProgress(0.9f + 0.1f * preparingProgress);
}

void BootstrapService::ReportProgress(float progress) {
    // Stored before the signal goes out, so the failure text names this value even if the start-up
    // fails right afterwards.
    _progress = progress;
    _signalBus->Fire(AppLoadingProgressSignal{progress});
}

Async::Task<> BootstrapService::PreBootstrapAds(Async::CancellationToken token) {
    auto self = shared_from_this();
    Async::Task<> preBootstrap = _adsService->PreBootstrap();
    // An ads service that is ready at once needs no timer. The finished task is still awaited so
    // that an exception it holds comes out here.
    if (preBootstrap.IsCompleted()) {
        co_await preBootstrap;
        co_return;
    }
    // Linked to the outer token, so Dispose also ends the timeout, while cancelling this source
    // stops the timer alone and leaves the rest of the start-up running.
    auto timeoutSource = Async::CancellationTokenSource::CreateLinkedTokenSource(token);
    Async::Task<> timeout =
        Async::Delay(kAdsPreBootstrapTimeout, true, Async::PlayerLoopTiming::Update, timeoutSource.Token());
    // The index follows the argument order: 0 means that the ads SDK finished before the timeout.
    int first = co_await Async::WhenAny(preBootstrap, timeout);
    if (first == 0) {
        // The timer is no longer needed, and its cancellation is expected, so it is dropped
        // quietly. Awaiting the ads task afterwards passes on its exception, if it has one.
        timeoutSource.Cancel();
        timeout.ForgetQuietly();
        co_await preBootstrap;
        co_return;
    }
    Engine::Debug::LogWarning("[Advertisements] The ads SDK has not reported its start within " +
                              std::to_string(kAdsPreBootstrapTimeout.count()) + " s; the start-up goes on");
    // The SDK may still finish later; its task is let go so that the start-up does not wait for
    // it.
    preBootstrap.Forget();
}

Async::Task<> BootstrapService::StartFirebase() {
    auto self = shared_from_this();
    // Without a Firebase app this step completes at once and the start-up carries on.
    if (!_firebaseApp) co_return;
    auto status = co_await _firebaseApp->CheckAndFixDependenciesAsync();
    if (status != Zorbin::Analytics::FirebaseModule::DependencyStatus::Available) {
        Engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                                std::string(Zorbin::Analytics::FirebaseModule::ToString(status)));
    } else {
        Engine::Debug::Log("Firebase dependencies are available");
    }
    _firebaseApp->CreateDefaultInstance();
}

Async::Task<> BootstrapService::WaitForConnection(Async::CancellationToken token) {
    // With a connection already there, no polling is set up. Otherwise the condition is checked in
    // the Update phase; if the network service is destroyed it stays false, and only the token can
    // end the wait.
    if (_networkService->HasConnection()) return Async::CompletedTask();
    std::weak_ptr<Network::INetworkService> network = _networkService;
    return Async::WaitUntil(
        [network] {
            auto service = network.lock();
            return service && service->HasConnection();
        },
        Async::PlayerLoopTiming::Update, token);
}

void BootstrapService::AddAssistantProgressHandler() {
    // Setting a callback replaces the old one, so the old one is copied and called first from the
    // new one. This service owns the assistant, so capturing itself strongly would make a cycle in
    // which neither is freed; hence the weak pointer.
    auto previous = _assistantService->OnOnBoardingResponsePrepared();
    std::weak_ptr<BootstrapService> weak = weak_from_this();
    _assistantService->SetOnOnBoardingResponsePrepared([previous, weak](float preparingProgress) {
        if (previous) previous(preparingProgress);
        if (auto self = weak.lock()) self->OnOnBoardingResponsePrepared(preparingProgress);
    });
}

void BootstrapServiceInstaller::InstallBindings(Di::Container& container) {
    container.DeclareSignal<AppLoadingProgressSignal>().OptionalSubscriber();
    container.DeclareSignal<AppBootstrappedSignal>().OptionalSubscriber();
    // A single shared instance, so a failure recorded by the start-up can be read by others that
    // resolve the same type.
    container.Bind<StartUpFailure>().AsSingle();
    container.BindInterfacesAndSelfTo<BootstrapService>().AsSingle().NonLazy();
}

}  // namespace Services::Bootstrap
