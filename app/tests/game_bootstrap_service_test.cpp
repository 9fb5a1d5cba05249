// The game start-up on AppBootstrappedSignal, its services scripted: their order, its own loader on the
// shared alerts queue, GameBootstrappedSignal and the start-of-session questionnaire.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "app/bootstrap/game_bootstrap_service.h"
#include "app/bootstrap/start_up_failure.h"
#include "di/context.h"
#include "engine/log.h"
#include "engine/testing/ui_world.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "startup_fakes.h"
#include "ui/modals/modal_templates.h"
#include "ui/modals/start_up_failed_alert.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/navigation/queue_screen.h"
#include "ui/navigation/screen_template.h"
#include "ui/shell/modals/loader_alert.h"
#include "ui/shell/shell_templates.h"

namespace StartupTest {
namespace {

using Game::Services::Bootstrap::GameBootstrappedSignal;
using Services::UserOnBoarding::OnBoardingPlacement;
using ::testing::ElementsAre;
using Zorbin::Navigation::QueueNavigator;

// Another flow's alert, already showing when the game start-up begins.
class OtherAlert final : public Zorbin::Navigation::QueueScreen {};

// Fixture that puts the real bootstrap service and a real alerts navigator into one context and
// scripts the game services around them. The fakes share one journal, which records a step by name
// when it is called and lets a test hold, release or fail it by that name. The order of the
// journal's entries is therefore the order of the start-up.
class GameStartup : public UiTest::UiWorld {
  protected:
    GameStartup() {
        loop.RunFrame();
        auto canvas = MakeCanvas("RootCanvas");
        scenes.DontDestroyOnLoad(canvas->GameObject());
        auto installer = Engine::GameObject::CreateRect("RootAlerts", canvas->Transform())
                             ->AddComponent<Zorbin::Navigation::QueueNavigatorInstaller>();
        installer->SetNavigatorId(UI::NavigatorsIds::AlertsNavigator);
        // The navigator gets templates for the loader and the failure alert, which the start-up
        // itself shows, and for OtherAlert, which a test queues ahead of the loader.
        installer->Settings().ScreensPrefabs = {
            UI::Shell::Templates::LoaderAlert(), UI::Root::Templates::StartUpFailedAlert(),
            Zorbin::Navigation::MakeScreenTemplate<OtherAlert>("Alerts/Other")};

        context.AddBindings([this](Di::Container& c) {
            Di::SignalBusInstaller::Install(c);
            c.DeclareSignal<Services::Bootstrap::AppBootstrappedSignal>().OptionalSubscriber();
            c.Bind<Services::Bootstrap::StartUpFailure>().AsSingle();
            c.Bind<Game::Services::Customization::ICustomizationService>().FromInstance(
                std::make_shared<FakeCustomization>(journal));
            c.Bind<Game::Services::GameTasks::IGameTasksService>().FromInstance(
                std::make_shared<FakeGameTasks>(journal));
            // Bound from the field rather than made in place like the other fakes, so that a test
            // can still set its flags after the context is composed, as long as it does so before
            // firing the signal.
            c.Bind<Services::UserOnBoarding::IUserOnBoardingService>().FromInstance(onBoarding);
            c.Bind<Game::Services::Tutorial::ITutorialService>().FromInstance(
                std::make_shared<FakeTutorial>(journal));
            c.Bind<Game::Services::LevelsRewards::ILevelsRewardsService>().FromInstance(
                std::make_shared<FakeLevelsRewards>(journal));
            c.Bind<Game::Services::Orders::IApplyCustomizationChangesOrderService>().FromInstance(
                std::make_shared<FakeOrderLooks>(journal));
            c.Bind<Game::Services::Palette::IPaletteService>().FromInstance(
                std::make_shared<FakePalette>(journal));
            c.Bind<Game::Services::AdsMonetization::IAdsMonetizationService>().FromInstance(
                std::make_shared<FakeAdsPolicy>(journal));
        });
        context.AddInstaller(installer.Lock());
        context.AddInstaller<Game::Services::Bootstrap::BootstrapServiceInstaller>();
        context.Compose();

        bus = context.Container().Resolve<Di::SignalBus>();
        // The signal is written to the same journal as the service calls, so its place among them
        // can be checked: an entry after "LevelsRewards.Bootstrap" means it was fired once that
        // step had been called.
        bus->Subscribe<GameBootstrappedSignal>(
            Engine::Delegate<void()>([this] { journal->entries.push_back("GameBootstrapped"); }));
        alerts = context.Container().ResolveId<QueueNavigator>(UI::NavigatorsIds::AlertsNavigator);
        service = context.Container().Resolve<Game::Services::Bootstrap::IBootstrapService>();
    }
    // Disposed here and not left to the members' destruction: this body runs before any field or
    // the UiWorld base goes, so the journal, the navigator, the loop and the scenes still exist
    // while the context takes its objects down.
    ~GameStartup() override { context.Dispose(); }

    // Fires the signal and runs two frames, so the expectations that follow see the start-up
    // either finished or stopped at the step the test holds or fails. Holds and failures must be
    // set on the journal before this call.
    void FireAppBootstrapped() {
        bus->Fire(Services::Bootstrap::AppBootstrappedSignal{});
        loop.RunFrames(2);
    }
    // Tells by the dynamic type of the current alert. With an empty queue the locked pointer is
    // null, the cast of null gives null and the answer is false. An alert waiting further back in
    // the queue does not count.
    template <class T>
    bool Showing() const {
        auto current = alerts->Current().Lock();
        return dynamic_cast<T*>(current.get()) != nullptr;
    }
    // True for the Succeeded status alone; every other status reads as not done.
    bool Done() const { return service->BootstrapTask().Status() == Async::TaskStatus::Succeeded; }

    // Declared ahead of onBoarding, whose initializer passes the journal on. Fields are
    // initialized in the order of declaration, so swapping the two would hand the fake an empty
    // pointer.
    JournalPtr journal = std::make_shared<Journal>();
    std::shared_ptr<FakeOnBoarding> onBoarding = std::make_shared<FakeOnBoarding>(journal);
    Engine::LogCapture log;
    Di::Context context{"Project"};
    std::shared_ptr<Di::SignalBus> bus;
    std::shared_ptr<QueueNavigator> alerts;
    std::shared_ptr<Game::Services::Bootstrap::IBootstrapService> service;
};

TEST_F(GameStartup, StartsTheGameServicesBehindItsLoaderThenSignals) {
    // Holding a step in the middle freezes the start-up there. The held step has already written
    // its entry, so it is the last of the three below, and the absence of "Palette.Bootstrap"
    // shows that the next step waits for it.
    journal->Hold("Customization.Bootstrap");
    FireAppBootstrapped();
    EXPECT_TRUE(Showing<UI::Shell::LoaderAlert>());
    EXPECT_THAT(journal->entries,
                ElementsAre("Tutorial.Bootstrap", "AdsPolicy.Bootstrap", "Customization.Bootstrap"));
    EXPECT_FALSE(Done());

    journal->Release("Customization.Bootstrap");
    loop.RunFrames(2);
    EXPECT_THAT(journal->entries,
                ElementsAre("Tutorial.Bootstrap", "AdsPolicy.Bootstrap", "Customization.Bootstrap",
                            "Palette.Bootstrap", "GameTasks.Bootstrap", "OrderLooks.Bootstrap",
                            "LevelsRewards.Bootstrap", "GameBootstrapped"));
    // The loader was the one alert in the queue, so a size of 0 means that it was taken down.
    EXPECT_EQ(alerts->QueueSize(), 0);
    EXPECT_TRUE(Done());

    bus->Fire(Services::Bootstrap::AppBootstrappedSignal{});  // once per process
    EXPECT_EQ(journal->Count("Tutorial.Bootstrap"), 1);
}

TEST_F(GameStartup, TakesDownItsOwnLoaderNotTheAlertShowingAheadOfIt) {
    alerts->Enqueue<OtherAlert>();
    // The last step is held so that the loader is still queued when the sizes are read: OtherAlert
    // in front and the loader behind it make 2.
    journal->Hold("LevelsRewards.Bootstrap");
    FireAppBootstrapped();
    EXPECT_EQ(alerts->QueueSize(), 2);
    EXPECT_TRUE(Showing<OtherAlert>());

    journal->Release("LevelsRewards.Bootstrap");
    loop.RunFrames(2);
    // One alert is left and it is OtherAlert. Removing whatever is current would also leave a size
    // of 1, but with the loader showing, which is why the type is checked as well.
    EXPECT_EQ(alerts->QueueSize(), 1);
    EXPECT_TRUE(Showing<OtherAlert>());
    EXPECT_EQ(journal->Count("GameBootstrapped"), 1);
}

// BootstrapTask waits for the questionnaire only when it is enabled, not marked as not to be shown after an
// update, and placed on the session start.
struct OnBoardingCase {
    const char* name;
    bool enabled;
    bool doNotShowAfterUpdate;
    OnBoardingPlacement placement;
    // The expected outcome: whether the questionnaire is started and BootstrapTask waits for it.
    bool due;
};

class StartSessionScreens : public GameStartup, public ::testing::WithParamInterface<OnBoardingCase> {};

TEST_P(StartSessionScreens, BootstrapTaskWaitsForTheQuestionnaireOnlyWhenDue) {
    const auto& c = GetParam();
    onBoarding->enabled = c.enabled;
    onBoarding->doNotShowAfterUpdate = c.doNotShowAfterUpdate;
    onBoarding->placement = c.placement;
    // The hold matters in the due case, where it keeps the questionnaire open and the task
    // pending. In the other cases the step is never called and the hold has no effect.
    journal->Hold("OnBoarding.StartOnboarding");
    FireAppBootstrapped();

    // Expected in every case, even while the questionnaire is held: the signal goes out first, and
    // only the task waits for the answer.
    EXPECT_EQ(journal->Count("GameBootstrapped"), 1);
    EXPECT_EQ(journal->Count("OnBoarding.StartOnboarding"), c.due ? 1 : 0);
    EXPECT_EQ(Done(), !c.due);
    if (c.due) {
        EXPECT_EQ(journal->entries.back(), "OnBoarding.StartOnboarding");
        journal->Release("OnBoarding.StartOnboarding");
        // Checked with no frame run after the release, so the task has to complete within the
        // Release call itself.
        EXPECT_TRUE(Done());
    }
}

// The first three cases each differ from the due one, "OnStart", in a single field: enabled,
// doNotShowAfterUpdate or placement. A condition dropped from the service therefore fails the case
// named after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartSessionScreens,
    ::testing::Values(OnBoardingCase{"Disabled", false, false, OnBoardingPlacement::OnStart, false},
                      OnBoardingCase{"NotAfterUpdate", true, true, OnBoardingPlacement::OnStart, false},
                      OnBoardingCase{"OnGreet", true, false, OnBoardingPlacement::OnGreet, false},
                      OnBoardingCase{"OnStart", true, false, OnBoardingPlacement::OnStart, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing retries a start-up: a step that throws ends it with the failure alert in its loader's
// place, the cause logged and kept, and the task pending.
TEST_F(GameStartup, AFailingStepShowsTheFailureAlertInTheLoadersPlace) {
    journal->Fail("Customization.Bootstrap");
    FireAppBootstrapped();
    loop.RunFor(3);
    EXPECT_TRUE(Showing<UI::Root::AlertsNavigator::StartUpFailedAlert>());
    EXPECT_EQ(alerts->QueueSize(), 1) << "the loader is gone";
    // The failing step still writes its entry before it throws, and being the last entry shows
    // that no later step was started.
    EXPECT_EQ(journal->entries.back(), "Customization.Bootstrap");
    EXPECT_EQ(journal->Count("GameBootstrapped"), 0);
    EXPECT_FALSE(Done());
    const auto errors = log.Messages(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::StartsWith("[Bootstrap] The game start-up failed: "));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("Customization.Bootstrap failed"));
    // The kept cause has to equal the logged line, prefix included, so the two cannot drift apart.
    EXPECT_EQ(context.Container().Resolve<Services::Bootstrap::StartUpFailure>()->Cause(), errors[0]);
}

// The order looks are the exception to the rule above: their failure is logged, and the steps
// after them, the signal and the task's success follow as usual.
TEST_F(GameStartup, AFailingOrderLooksStartIsLoggedAndTheStartUpGoesOn) {
    journal->Fail("OrderLooks.Bootstrap");
    FireAppBootstrapped();
    EXPECT_TRUE(log.Contains("OrderLooks.Bootstrap failed"));
    EXPECT_EQ(journal->Count("GameBootstrapped"), 1);
    EXPECT_TRUE(Done());
}

}  // namespace
}  // namespace StartupTest
