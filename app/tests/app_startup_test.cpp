// The app from its composition to the pet's main state, against the stand-in backend.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app_test_world.h"
#include "di/signal_bus.h"
#include "engine/ui/button.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "ui/modals/network_alert.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/mooble_screen.h"
#include "ui/shell/splash/bootstrap_ui_screen.h"

namespace AppTest {
namespace {

using ::testing::ElementsAre;
using Zorbin::Navigation::QueueNavigator;
using Zorbin::Navigation::StackNavigator;

// Follows a start from composition to the pet's main state in three situations: online, offline
// until a retry, and restarted in place. StartAndListen starts the app and then subscribes to its
// signal bus, so progress and the app-wide signal collect in one ordered journal while the game's
// signal is only counted. The tests mix fixed stretches of virtual time, for what must not have
// happened yet, with Settle, for steps that wait on the loopback peers.
class AppStartUp : public AppWorld {
  protected:
    // The bus comes from the app's container, so the app has to be composed first. No frame is run
    // between Start and the subscriptions, which lets the journal begin with the first progress
    // value, 0.3.
    void StartAndListen() {
        Start();
        auto bus = app->Container().Resolve<Di::SignalBus>();
        bus->Subscribe<Services::Bootstrap::AppLoadingProgressSignal>(
            Engine::Delegate<void(const Services::Bootstrap::AppLoadingProgressSignal&)>(
                [this](const Services::Bootstrap::AppLoadingProgressSignal& signal) {
                    journal.push_back("progress " + std::to_string(signal.progress));
                }));
        bus->Subscribe<Services::Bootstrap::AppBootstrappedSignal>(
            Engine::Delegate<void()>([this] { journal.push_back("app bootstrapped"); }));
        bus->Subscribe<Game::Services::Bootstrap::GameBootstrappedSignal>(
            Engine::Delegate<void()>([this] { ++gameBootstrapped; }));
    }
    std::shared_ptr<StackNavigator> Root() {
        return app->Container().ResolveId<StackNavigator>(UI::NavigatorsIds::RootScreens);
    }
    std::shared_ptr<QueueNavigator> Alerts() {
        return app->Container().ResolveId<QueueNavigator>(UI::NavigatorsIds::AlertsNavigator);
    }
    // Uses the same conversion to text as the listener, so 0.3f reads "progress 0.300000" on both
    // sides and no float comparison is needed.
    static std::string Progress(float value) { return "progress " + std::to_string(value); }

    // The game start-up hears AppBootstrappedSignal before these listeners do, so its own signal
    // may come first: it is counted apart.
    std::vector<std::string> journal;
    int gameBootstrapped = 0;
};

TEST_F(AppStartUp, ReachesThePetsMainStateWithTheSplashBetweenTheFirstSecondAndTheSignal) {
    StartAndListen();
    loop.RunFor(0.9);
    EXPECT_EQ(Root()->StackSize(), 0) << "the splash waits for the first second";
    // The splash has to be caught before waiting for the main state, because by then the root
    // stack has been reset and no longer holds it.
    Settle([&] { return Root()->Current().As<UI::Shell::BootstrapUIScreen>() != nullptr; });
    Settle([&] { return app->IsMainStateApplied(); });

    EXPECT_THAT(journal, ElementsAre(Progress(0.3f), Progress(0.5f), Progress(0.7f), Progress(0.89f),
                                     Progress(0.99f), "app bootstrapped"));
    EXPECT_EQ(gameBootstrapped, 1);
    EXPECT_EQ(Root()->StackSize(), 1) << "the root stack was reset to the pet's root screen";
    EXPECT_TRUE(Root()->Current().As<UI::Shell::MoobleScreen>());
    EXPECT_EQ(Alerts()->Current(), nullptr) << "the game start-up's loader is gone";
    // Registration may finish after the main state, so the token is waited for instead of read at
    // once.
    Settle([&] { return credentials->Get("BackendAuthToken").has_value(); });
    EXPECT_FALSE(log.Contains(Engine::LogType::Exception, ""));
}

TEST_F(AppStartUp, OfflineItWaitsAtTheNetworkStepAndGoesOnFromTheAlertsRetry) {
    // Has to follow the fixture's constructor, which sets the network reachable, and precede the
    // start, so that the network step finds it down.
    Engine::Net::Reachability::SetForTests(Engine::Net::NetworkReachability::NotReachable);
    StartAndListen();
    loop.RunFor(10);
    EXPECT_THAT(journal, ElementsAre(Progress(0.3f)));
    auto alert = Alerts()->Current().As<UI::Root::AlertsNavigator::NetworkAlert>();
    ASSERT_TRUE(alert) << "the no-internet alert shows";

    Engine::Net::Reachability::SetForTests(Engine::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
    ui.Tap(alert->GetComponentInChildren<Engine::UI::Button>());
    Settle([&] { return app->IsMainStateApplied(); });
    // The journal still holds the 0.3 from the offline stretch; a start-up run again from its
    // beginning would add a second one and fail the match.
    EXPECT_THAT(journal, ElementsAre(Progress(0.3f), Progress(0.5f), Progress(0.7f), Progress(0.89f),
                                     Progress(0.99f), "app bootstrapped"))
        << "nothing started again";
    EXPECT_EQ(gameBootstrapped, 1);
}

TEST_F(AppStartUp, ARestartRecomposesTheAppOnTheSameAccount) {
    StartAndListen();
    // Waiting for the token as well makes the last comparison one between real tokens; two empty
    // optionals would also compare equal.
    Settle([&] { return app->IsMainStateApplied() && credentials->Get("BackendAuthToken").has_value(); });
    const auto token = credentials->Get("BackendAuthToken");
    const int generation = app->Kernel().Generation();

    app->Kernel().Restart();
    loop.RunFrame();
    EXPECT_EQ(app->Kernel().Generation(), generation + 1);
    EXPECT_FALSE(app->IsMainStateApplied()) << "the new start-up runs from its beginning";
    Settle([&] { return app->IsMainStateApplied(); });
    EXPECT_EQ(credentials->Get("BackendAuthToken"), token);
}

}  // namespace
}  // namespace AppTest
