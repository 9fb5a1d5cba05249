/*
 * Runs the game's part of the start-up when AppBootstrappedSignal is fired: it queues a loader,
 * boots the game services in a set order, takes the loader away, fires GameBootstrappedSignal and
 * then shows the onboarding if it is due at the start. Initialize subscribes, and Bootstrap lets
 * one run through and launches RunBootstrap as a detached task whose failure goes to
 * StartUpFailure. The run and the failure callback share _loader: the run sets and clears it, and
 * the callback dequeues it if the run ended early.
 */
#include "app/bootstrap/game_bootstrap_service.h"

#include <string>
#include <utility>

#include "engine/exceptions.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "ui/shell/modals/loader_alert.h"

namespace Game::Services::Bootstrap {

namespace {
// Lets a dependency through or throws with its name, so a missing one stops the construction
// instead of surfacing halfway through the start-up.
template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> service, const char* what) {
    if (!service) throw System::ArgumentNullException(std::string("The game BootstrapService needs ") + what);
    return service;
}
}  // namespace

BootstrapService::BootstrapService(
    std::shared_ptr<Di::SignalBus> signalBus,
    std::shared_ptr<Customization::ICustomizationService> customizationService,
    std::shared_ptr<GameTasks::IGameTasksService> gameTasksService,
    std::shared_ptr<::Services::UserOnBoarding::IUserOnBoardingService> userOnBoardingService,
    std::shared_ptr<Tutorial::ITutorialService> tutorialService,
    std::shared_ptr<LevelsRewards::ILevelsRewardsService> levelsRewardsService,
    std::shared_ptr<Orders::IApplyCustomizationChangesOrderService> applyCustomizationChangesOrderService,
    std::shared_ptr<Palette::IPaletteService> paletteService,
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator,
    std::shared_ptr<AdsMonetization::IAdsMonetizationService> adsMonetizationService,
    std::shared_ptr<::Services::Bootstrap::StartUpFailure> startUpFailure)
    : _signalBus(Required(std::move(signalBus), "the signal bus")),
      _customizationService(Required(std::move(customizationService), "the customization service")),
      _gameTasksService(Required(std::move(gameTasksService), "the game tasks service")),
      _userOnBoardingService(Required(std::move(userOnBoardingService), "the onboarding service")),
      _tutorialService(Required(std::move(tutorialService), "the tutorial service")),
      _levelsRewardsService(Required(std::move(levelsRewardsService), "the levels rewards service")),
      _applyCustomizationChangesOrderService(
          Required(std::move(applyCustomizationChangesOrderService), "the order looks service")),
      _paletteService(Required(std::move(paletteService), "the palette service")),
      _alertsNavigator(Required(std::move(alertsNavigator), "the root alerts navigator")),
      _adsMonetizationService(Required(std::move(adsMonetizationService), "the ads policy")),
      _startUpFailure(startUpFailure ? std::move(startUpFailure)
                                     : std::make_shared<::Services::Bootstrap::StartUpFailure>()) {}

void BootstrapService::Initialize() {
    _signalBus->Subscribe<::Services::Bootstrap::AppBootstrappedSignal>(this, &BootstrapService::Bootstrap);
    _subscribed = true;
}

void BootstrapService::Dispose() {
    // Guards against Dispose without Initialize and against a second Dispose, which both leave the
    // bus alone.
    if (_subscribed)
        _signalBus->TryUnsubscribe<::Services::Bootstrap::AppBootstrappedSignal>(
            this, &BootstrapService::Bootstrap);
    _subscribed = false;
}

void BootstrapService::Bootstrap() {
    // A repeated signal ends here, so the services are booted once. The flag is set before the run
    // begins, so even a signal fired during the run is ignored.
    if (_started) return;
    _started = true;
    std::weak_ptr<BootstrapService> weak = weak_from_this();
    ::Services::Bootstrap::ReportFailureOf(RunBootstrap(), _startUpFailure, [weak] {
        // The failure alert takes the loader's place rather than queueing behind it.
        if (auto self = weak.lock(); self && self->_loader) self->_alertsNavigator->Dequeue(self->_loader);
        // Becomes the first part of the reported text: "[Bootstrap] The game start-up failed: "
        // followed by the error.
        return std::string("The game start-up failed");
    }).Forget();
}

Async::Task<> BootstrapService::RunBootstrap() {
    // The coroutine owns this reference across its awaits, so the service outlives the run even if
    // its other owners let go.
    auto self = shared_from_this();
    // Its own instance: other flows queue alerts on the same navigator, and the head when the services are up
    // need not be this loader.
    _loader = _alertsNavigator->Enqueue<UI::Shell::LoaderAlert>();
    _tutorialService->Bootstrap();
    _adsMonetizationService->Bootstrap();
    // Palette and game tasks start only once customization has finished. If an awaited step
    // throws, the rest is skipped and the loader is still queued when the failure callback runs.
    co_await _customizationService->Bootstrap();
    _paletteService->Bootstrap();
    _gameTasksService->Bootstrap();
    // Not awaited: its failure is logged and does not stop the start-up.
    _applyCustomizationChangesOrderService->Bootstrap().Forget();
    co_await _levelsRewardsService->Bootstrap();
    _alertsNavigator->Dequeue(_loader);
    // Cleared at once, so that a later failure, for instance in the onboarding, finds no loader to
    // dequeue a second time.
    _loader = {};
    _signalBus->Fire(GameBootstrappedSignal{});
    co_await ShowStartSessionScreens();
    // Waiters on this source are released after the onboarding, later than subscribers of
    // GameBootstrappedSignal, which goes out before it.
    _bootstrapSource.TrySetResult();
}

Async::Task<> BootstrapService::ShowStartSessionScreens() {
    auto self = shared_from_this();
    if (_userOnBoardingService->IsOnBoardingEnabled() && !_userOnBoardingService->DoNotShowAfterUpdate() &&
        _userOnBoardingService->OnBoardingPlacement() ==
            ::Services::UserOnBoarding::OnBoardingPlacement::OnStart)
        co_await _userOnBoardingService->StartOnboarding();
}

void BootstrapServiceInstaller::InstallBindings(Di::Container& container) {
    container.DeclareSignal<GameBootstrappedSignal>().OptionalSubscriber();
    // Created even if nothing asks for it; otherwise nobody would subscribe to
    // AppBootstrappedSignal.
    container.BindInterfacesAndSelfTo<BootstrapService>().AsSingle().NonLazy();
}

}  // namespace Game::Services::Bootstrap
