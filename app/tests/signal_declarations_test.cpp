// The signals the composed app declares: every one its installers' tables list, those of services
// still interim included, so that a consumer built before its real service can hear and fire them.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ads_analytics/ads/ads_signals.h"
#include "ads_analytics/ads_monetization/inter_shown_signal.h"
#include "app_test_world.h"
#include "assistant/assistant_response_received.h"
#include "customization/preview_scene_requests.h"
#include "di/signal_bus.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "foundation/services/network/network_status_change_signal.h"
#include "foundation/services/rate_us/rate_us_placement.h"
#include "foundation/services/timers/timer_expired_signal.h"
#include "orders/game_task_signals.h"
#include "tutorials/tutorial_signals.h"

namespace AppTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace Services::Ads::Signals;
using namespace Game::Services::GameTasks;
using Game::Services::AdsMonetization::Signals::InterShownSignal;
using Game::Services::Customization::PreviewSceneLoadingRequest;
using Game::Services::Customization::PreviewSceneUnloadingRequest;
using Game::Services::Tutorial::GameFlowTutorialCompleted;
using Game::Services::Tutorial::TutorialStep;
using Game::Services::Tutorial::TutorialStepCompleted;
using Services::TextSpeech::AssistantResponseReceived;

// Gathers the names of the given signal types the bus does not know, in the order given. A failing
// test then lists every missing one instead of stopping at the first.
template <class... TSignals>
std::vector<std::string> Undeclared(const Di::SignalBus& bus) {
    // The fold below visits the types from left to right. Both arms of its conditional must be
    // void to match push_back, hence the void() for a declared type.
    std::vector<std::string> missing;
    ((bus.IsSignalDeclared<TSignals>() ? void() : missing.push_back(Di::TypeName<TSignals>())), ...);
    return missing;
}

// The constructor starts the app, so each test body begins with a freshly composed one and its log
// already holds whatever composition wrote.
class SignalDeclarations : public AppWorld {
  protected:
    SignalDeclarations() { Start(); }
    // The reference is taken through a temporary pointer, so it is meant for use while the app and
    // its container live.
    Di::SignalBus& Bus() { return *app->Container().Resolve<Di::SignalBus>(); }
};

// Looks at declarations alone and fires nothing. The list is kept by hand: a new signal is covered
// only once its type is added here.
TEST_F(SignalDeclarations, EverySignalTheInstallersListIsDeclaredAfterComposition) {
    using namespace Services::AppState;
    // The parentheses around the call keep the macro from reading the commas between the template
    // arguments as its own.
    EXPECT_THAT(
        (Undeclared<Services::Bootstrap::AppLoadingProgressSignal, Services::Bootstrap::AppBootstrappedSignal,
                    AppStateChangeSignal, AppQuitSignal, AppNetworkStatusChangeSignal, AppPauseSignal,
                    Services::Network::NetworkStatusChangeSignal, InterstitialShowSignal, RewardedShowSignal,
                    InterstitialShownSignal, RewardedShownSignal, InterstitialShowFailedSignal,
                    RewardedShowFailedSignal, BannerShowSignal, BannerHideSignal, InterShownSignal,
                    AssistantResponseReceived, Services::RateUs::RateUsRated,
                    Services::Timers::TimerExpiredSignal, Game::Services::Bootstrap::GameBootstrappedSignal,
                    DailyGameTaskUpdatedSignal, DailyGameTaskCompletedSignal,
                    DailyGameTaskRewardClaimedSignal, GameTasksAssignedSignal, PremiumTaskAssignedSignal,
                    GameTaskUpdatedSignal, GameTaskCompletedSignal, GameTaskRewardClaimedSignal,
                    GameTasksResetSignal, PreviewSceneLoadingRequest, PreviewSceneUnloadingRequest,
                    TutorialStepCompleted, GameFlowTutorialCompleted>(Bus())),
        IsEmpty());
}

// Nothing hears them yet: all may be fired without a subscriber, and only a claimed daily reward
// that nobody hears is worth a warning.
TEST_F(SignalDeclarations, TheInterimServicesSignalsFireWithoutSubscribers) {
    // Composition may have logged warnings already, so the test counts from here on.
    const auto before = log.Messages(Engine::LogType::Warning).size();
    auto& bus = Bus();
    bus.Fire(InterstitialShowSignal{});
    bus.Fire(RewardedShowSignal{});
    bus.Fire(InterstitialShownSignal{});
    bus.Fire(RewardedShownSignal{});
    bus.Fire(InterstitialShowFailedSignal{});
    bus.Fire(RewardedShowFailedSignal{});
    bus.Fire(BannerShowSignal{});
    bus.Fire(BannerHideSignal{});
    bus.Fire(InterShownSignal(1));
    bus.Fire(AssistantResponseReceived(5));
    // Null stands in for the task, here and in the task signals below. That is enough while no
    // subscriber reads it; one that does would need a real task.
    bus.Fire(DailyGameTaskUpdatedSignal(nullptr));
    bus.Fire(DailyGameTaskCompletedSignal(nullptr));
    bus.Fire(GameTasksAssignedSignal{});
    bus.Fire(PremiumTaskAssignedSignal(2));
    bus.Fire(GameTaskUpdatedSignal(nullptr));
    bus.Fire(GameTaskCompletedSignal(nullptr));
    bus.Fire(GameTaskRewardClaimedSignal(nullptr));
    bus.Fire(GameTasksResetSignal{});
    bus.Fire(PreviewSceneLoadingRequest{});
    bus.Fire(PreviewSceneUnloadingRequest{});
    bus.Fire(TutorialStepCompleted(TutorialStep::Makeup));
    bus.Fire(GameFlowTutorialCompleted{});
    // Checked before the daily claim is fired, so that its expected warning cannot be confused
    // with an unexpected one from the signals above.
    EXPECT_EQ(log.Messages(Engine::LogType::Warning).size(), before);

    // This one is declared so that a missing subscriber gets reported instead of passed over.
    bus.Fire(DailyGameTaskRewardClaimedSignal(nullptr));
    // The list is read again and cut at the earlier count. With two warnings before and one now,
    // the slice starts at index 2 and holds just the new one.
    const auto warnings = log.Messages(Engine::LogType::Warning);
    // Exactly one new warning is accepted, and it must name the signal. The cast turns the
    // unsigned count into the signed offset that iterators take.
    EXPECT_THAT(
        std::vector<std::string>(warnings.begin() + static_cast<std::ptrdiff_t>(before), warnings.end()),
        ElementsAre(HasSubstr("DailyGameTaskRewardClaimedSignal")));
}

}  // namespace
}  // namespace AppTest
