#pragma once
// The game start-up: on AppBootstrappedSignal it starts the game services behind the loader
// alert, fires GameBootstrappedSignal (which leads into the pet's main state) and then shows the
// start-of-session screen, the parents' questionnaire, when it is due. Runs once per process; a
// step that throws ends it there and BootstrapTask then never completes: its loader goes and the
// failure goes to StartUpFailure (logged, the failure alert in the loader's place).
#include <memory>

#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "app/bootstrap/start_up_failure.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "async/cancellation.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "customization/i_customization_service.h"
#include "customization/i_palette_service.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "di/signal_bus.h"
#include "engine/disposable.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "orders/i_apply_customization_changes_order_service.h"
#include "orders/i_game_tasks_service.h"
#include "orders/i_levels_rewards_service.h"
#include "tutorials/i_tutorial_service.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"

namespace Game::Services::Bootstrap {

class BootstrapService final : public IBootstrapService,
                               public Di::IInitializable,
                               public System::IDisposable,
                               public std::enable_shared_from_this<BootstrapService> {
  public:
    using Interfaces = Di::Interfaces<IBootstrapService>;
    using Inject = Di::Args<Di::SignalBus, Customization::ICustomizationService, GameTasks::IGameTasksService,
                            ::Services::UserOnBoarding::IUserOnBoardingService, Tutorial::ITutorialService,
                            LevelsRewards::ILevelsRewardsService,
                            Orders::IApplyCustomizationChangesOrderService, Palette::IPaletteService,
                            Di::Id<Zorbin::Navigation::QueueNavigator, UI::NavigatorsIds::AlertsNavigator>,
                            AdsMonetization::IAdsMonetizationService,
                            Di::Optional<::Services::Bootstrap::StartUpFailure>>;

    BootstrapService(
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
        std::shared_ptr<::Services::Bootstrap::StartUpFailure> startUpFailure = nullptr);

    Async::Task<> BootstrapTask() const override { return _bootstrapSource.Task(); }

    // Subscribes Bootstrap to AppBootstrappedSignal.
    void Initialize() override;
    // Starts the game start-up (the first time) and returns at once.
    void Bootstrap();
    // The questionnaire when it is enabled, not marked as not to be shown after an update and
    // placed on the session start; completes at once otherwise.
    Async::Task<> ShowStartSessionScreens();
    void Dispose() override;

  private:
    Async::Task<> RunBootstrap();

    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<Customization::ICustomizationService> _customizationService;
    std::shared_ptr<GameTasks::IGameTasksService> _gameTasksService;
    std::shared_ptr<::Services::UserOnBoarding::IUserOnBoardingService> _userOnBoardingService;
    std::shared_ptr<Tutorial::ITutorialService> _tutorialService;
    std::shared_ptr<LevelsRewards::ILevelsRewardsService> _levelsRewardsService;
    std::shared_ptr<Orders::IApplyCustomizationChangesOrderService> _applyCustomizationChangesOrderService;
    std::shared_ptr<Palette::IPaletteService> _paletteService;
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> _alertsNavigator;
    std::shared_ptr<AdsMonetization::IAdsMonetizationService> _adsMonetizationService;
    std::shared_ptr<::Services::Bootstrap::StartUpFailure> _startUpFailure;
    Async::CompletionSource<> _bootstrapSource;
    Engine::Ref<Zorbin::Navigation::QueueScreen> _loader;
    bool _started = false;
    bool _subscribed = false;
};

// Declares GameBootstrappedSignal with optional subscribers and binds BootstrapService to its
// interfaces (the start hook included) and itself, made at start.
class BootstrapServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Game::Services::Bootstrap
