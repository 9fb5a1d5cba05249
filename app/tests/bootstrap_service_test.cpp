// The app start-up on the virtual clock, its neighbours scripted: the order of its steps, its progress
// reports, the splash screen, the network wait, the bounded ads pre-start and failures.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bootstrap/bootstrap_service.h"
#include "app/bootstrap/start_up_failure.h"
#include "di/context.h"
#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "engine/storage/preferences.h"
#include "engine/testing/ui_world.h"
#include "engine/time.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "profile/migrations/migrator.h"
#include "startup_fakes.h"
#include "ui/modals/modal_templates.h"
#include "ui/modals/start_up_failed_alert.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/shell/shell_templates.h"
#include "ui/shell/splash/bootstrap_ui_screen.h"

namespace StartupTest {
namespace {

using Services::Bootstrap::AppBootstrappedSignal;
using Services::Bootstrap::AppLoadingProgressSignal;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Zorbin::Navigation::StackNavigator;

// Gives a known id, so the test can tell that the getter handed to the analytics SDK really leads
// to this service.
class FixedAttributionId final : public Zorbin::Analytics::AppsFlyerModule::IAttributionDeviceId {
  public:
    std::string GetAppsFlyerId() override { return "af-device-1"; }
};

// Builds the root navigators and binds the scripted neighbours, but composes nothing in its
// constructor. A test first scripts its holds, failures, answers or connection, then calls Start,
// and then moves the virtual clock. The neighbours write to one shared journal, so the order of
// calls across services can be compared as a single list.
class AppStartup : public UiTest::UiWorld {
  protected:
    AppStartup() {
        // The preferences are reached through a static instance, so it has to be set before the
        // context is composed and the migrations read it.
        Engine::Preferences::SetInstance(preferences);
        loop.RunFrame();
        // The two keys differ so that the token received by the SDK shows which platform's key was
        // chosen.
        analyticsConfig->AndroidAnalyticsKeys.quilloApiKey = "quillo-android";
        analyticsConfig->IOSAnalyticsKeys.quilloApiKey = "quillo-ios";

        auto canvas = MakeCanvas("RootCanvas");
        scenes.DontDestroyOnLoad(canvas->GameObject());
        auto installer = Engine::GameObject::CreateRect("RootScreens", canvas->Transform())
                             ->AddComponent<Zorbin::Navigation::StackNavigatorInstaller>();
        installer->SetNavigatorId(UI::NavigatorsIds::RootScreens);
        // The splash is the root stack's one screen prefab, as the failure alert is for the alerts
        // queue, so these tests can present both.
        installer->Settings().ScreensPrefabs = {UI::Shell::Templates::BootstrapUIScreen()};
        auto alertsInstaller = Engine::GameObject::CreateRect("RootAlerts", canvas->Transform())
                                   ->AddComponent<Zorbin::Navigation::QueueNavigatorInstaller>();
        alertsInstaller->SetNavigatorId(UI::NavigatorsIds::AlertsNavigator);
        alertsInstaller->Settings().ScreensPrefabs = {UI::Root::Templates::StartUpFailedAlert()};

        context.AddBindings([this](Di::Container& c) {
            Di::SignalBusInstaller::Install(c);
            c.Bind<Services::AppState::IAppSessionService>().FromInstance(
                std::make_shared<FakeSession>(journal));
            c.Bind<Services::AppState::IAppStateService>().FromInstance(
                std::make_shared<FakeAppState>(journal));
            // The network, assistant, SDK and crash SDK fakes are kept as fixture members too, so
            // a test can change or read them while the start-up runs.
            c.Bind<Services::Network::INetworkService>().FromInstance(network);
            c.Bind<Services::RemoteConfig::IRemoteConfigService>().FromInstance(
                std::make_shared<FakeRemoteConfig>(journal));
            c.Bind<Services::Analytics::IAnalyticsService>().FromInstance(
                std::make_shared<FakeAnalytics>(journal));
            c.Bind<Services::Settings::ISettingsService>().FromInstance(
                std::make_shared<FakeSettings>(journal));
            c.Bind<Services::Ntp::INtpService>().FromInstance(std::make_shared<FakeNtp>(journal));
            c.Bind<Services::SavingService::ISavingService>().FromInstance(
                std::make_shared<FakeSaving>(journal));
            c.Bind<Services::Backend::IBackendService>().FromInstance(std::make_shared<FakeBackend>(journal));
            c.Bind<Services::Timers::ITimersService>().FromInstance(std::make_shared<FakeTimers>(journal));
            c.Bind<Services::TextSpeech::IAssistantService>().FromInstance(assistant);
            c.Bind<Services::UserOnBoarding::IUserOnBoardingService>().FromInstance(
                std::make_shared<FakeOnBoarding>(journal));
            c.Bind<Services::Ads::IAdsService>().FromInstance(std::make_shared<FakeAds>(journal));
            c.Bind<Services::Tokens::ITokensService>().FromInstance(std::make_shared<FakeTokens>(journal));
            c.Bind<QuilloSdk::Core::IQuillo>().FromInstance(quillo);
            c.Bind<Zorbin::Analytics::FirebaseModule::IFirebaseApp>().FromInstance(firebase);
            c.Bind<Zorbin::Analytics::AppsFlyerModule::IAttributionDeviceId>().FromInstance(
                std::make_shared<FixedAttributionId>());
            c.BindInstance(analyticsConfig);
        });
        context.AddInstaller(installer.Lock());
        context.AddInstaller(alertsInstaller.Lock());
        context.AddInstaller<Services::Bootstrap::BootstrapServiceInstaller>();
    }
    ~AppStartup() override {
        // The context is disposed while the static preferences are still set, so services that are
        // torn down with it can still reach them.
        context.Dispose();
        Engine::Preferences::SetInstance(nullptr);
    }

    // Composes the project context, which starts the sequence, and listens to its signals.
    void Start() {
        // Subscribing after composition loses no signal, because the sequence makes its first step
        // only when a second has passed on the virtual clock, and no frame runs in between.
        context.Compose();
        auto& bus = *context.Container().Resolve<Di::SignalBus>();
        bus.Subscribe<AppLoadingProgressSignal>(Engine::Delegate<void(const AppLoadingProgressSignal&)>(
            [this](const AppLoadingProgressSignal& signal) {
                // Each report is kept twice: its value here, and a plain marker in the journal
                // that places it between the steps.
                progress.push_back(signal.progress);
                journal->entries.push_back("progress");
            }));
        bus.Subscribe<AppBootstrappedSignal>(
            Engine::Delegate<void()>([this] { journal->entries.push_back("AppBootstrapped"); }));
        // The navigators exist only once the context is composed, so tests can use root and alerts
        // only after Start.
        root = context.Container().ResolveId<StackNavigator>(UI::NavigatorsIds::RootScreens);
        alerts = context.Container().ResolveId<Zorbin::Navigation::QueueNavigator>(
            UI::NavigatorsIds::AlertsNavigator);
    }

    // The cast gives null for an empty stack as well, so this is false both before the splash is
    // pushed and after it has left.
    bool SplashShown() const {
        auto current = root->Current().Lock();
        return dynamic_cast<UI::Shell::BootstrapUIScreen*>(current.get()) != nullptr;
    }
    bool Bootstrapped() const { return journal->Count("AppBootstrapped") > 0; }
    // Through the first second and the frame that follows it.
    void RunPastFirstSecond() { loop.RunFor(1.05); }

    // The journal is declared first because the fakes below take it in their initialisers.
    JournalPtr journal = std::make_shared<Journal>();
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>(journal);
    std::shared_ptr<FakeAssistant> assistant = std::make_shared<FakeAssistant>(journal);
    std::shared_ptr<FakeQuillo> quillo = std::make_shared<FakeQuillo>(journal);
    std::shared_ptr<FakeFirebase> firebase = std::make_shared<FakeFirebase>(journal);
    std::shared_ptr<Configs::AnalyticsConfig> analyticsConfig = std::make_shared<Configs::AnalyticsConfig>();
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    Engine::LogCapture log;
    // Declared after the preferences and the fakes, so it is destroyed before them.
    Di::Context context{"Project"};
    std::shared_ptr<StackNavigator> root;
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> alerts;
    std::vector<float> progress;
};

TEST_F(AppStartup, RunsEveryStepInOrderWithItsProgressAndEndsWithOneSignal) {
    // Three answers make three reports between 0.89 and 0.99; without any, the progress goes
    // straight from one to the other.
    assistant->greetingAnswers = 3;
    std::vector<float> heardBefore;
    // This listener is set before the start-up adds its own. It must go on hearing the plain
    // fractions, while the progress signal carries them scaled into the last tenth.
    assistant->SetOnOnBoardingResponsePrepared([&heardBefore](float value) { heardBefore.push_back(value); });
    Start();
    RunPastFirstSecond();
    loop.RunFrames(5);

    // The match is exact, so an added, missing or moved call fails the test. The three markers in
    // a row after Assistant.Bootstrap are the greeting reports, and Ads.Bootstrap follows only
    // after them.
    EXPECT_THAT(
        journal->entries,
        ElementsAre("Ads.PreBootstrap", "progress", "Session.Bootstrap", "Settings.Bootstrap",
                    "Session.GetSessionNumber", "AppState.Bootstrap", "Firebase.CheckAndFixDependencies",
                    "Firebase.CreateDefaultInstance", "Network.Bootstrap", "progress",
                    "Quillo.SetAppsFlyerIdGetter", "Quillo.Initialize", "progress", "Analytics.Bootstrap",
                    "RemoteConfig.Bootstrap", "Backend.Bootstrap", "Saving.Bootstrap", "Ntp.Bootstrap",
                    "progress", "OnBoarding.Bootstrap", "Assistant.Bootstrap", "progress", "progress",
                    "progress", "Ads.Bootstrap", "Timers.Bootstrap", "Tokens.Bootstrap", "progress",
                    "AppBootstrapped"));
    // The floats are compared exactly, so the expected values are worked out with the same float
    // arithmetic: 0.9 + 0.1 × 1/3 is about 0.933, and 0.9 + 0.1 × 2/3 is about 0.967.
    const float third = 1.0f / 3.0f, twoThirds = 2.0f / 3.0f;
    EXPECT_THAT(progress, ElementsAre(0.3f, 0.5f, 0.7f, 0.89f, 0.9f, 0.9f + 0.1f * third,
                                      0.9f + 0.1f * twoThirds, 0.99f));
    EXPECT_THAT(heardBefore, ElementsAre(0.0f, third, twoThirds));
    EXPECT_EQ(quillo->token, "quillo-android");
    // The getter is checked before it is called, and the call then returns the id of the fixed
    // attribution service.
    ASSERT_TRUE(quillo->appsFlyerIdGetter);
    EXPECT_EQ(quillo->appsFlyerIdGetter(), "af-device-1");
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
    // The migrations ran on the device's preferences and recorded the installed version.
    EXPECT_TRUE(preferences->HasKey(Migrations::Migrator::INSTALL_VERSION_KEY));
}

// With n greeting answers the reports between 0.89 and 0.99 are 0.9 + 0.1 × i / n; none reaches 1.
class GreetingProgress : public AppStartup, public ::testing::WithParamInterface<int> {};

TEST_P(GreetingProgress, FillsTheShareBetweenNinetyAndNinetyNine) {
    const int answers = GetParam();
    assistant->greetingAnswers = answers;
    Start();
    RunPastFirstSecond();
    // The number of frames grows with the answers, so a longer greeting also has time to finish.
    loop.RunFrames(answers + 2);

    std::vector<float> expected{0.3f, 0.5f, 0.7f, 0.89f};
    // For four answers this adds 0.9, 0.925, 0.95 and 0.975, and for one answer just 0.9. For none
    // the loop body is skipped, so nothing is divided by zero and 0.99 follows 0.89 directly.
    for (int i = 0; i < answers; ++i)
        expected.push_back(0.9f + 0.1f * (static_cast<float>(i) / static_cast<float>(answers)));
    expected.push_back(0.99f);
    EXPECT_THAT(progress, ElementsAreArray(expected));
    for (float value : progress) EXPECT_LT(value, 1.0f);
    EXPECT_EQ(journal->Count("AppBootstrapped"), 1);
    // The signal has to be the last entry, so no step and no progress report may come after it.
    EXPECT_EQ(journal->entries.back(), "AppBootstrapped");
}

INSTANTIATE_TEST_SUITE_P(Answers, GreetingProgress, ::testing::Values(0, 1, 4));

TEST_F(AppStartup, PushesTheSplashOnlyAfterTheFirstSecondAndItLeavesOnTheSignal) {
    // Holding the last step keeps the signal back. Without the hold the start-up could finish
    // within a few frames, and the splash might be gone before it is looked at.
    journal->Hold("Tokens.Bootstrap");
    Start();
    // The two runs add up to 0.98 + 0.05 = 1.03 seconds, so the first check falls just before the
    // end of the first second and the next one just after it.
    loop.RunFor(0.98);
    EXPECT_EQ(root->StackSize(), 0);
    // Even the ads pre-start, the first entry of a full run, waits for the first second.
    EXPECT_TRUE(journal->entries.empty());

    loop.RunFor(0.05);
    EXPECT_TRUE(SplashShown());
    EXPECT_FALSE(Bootstrapped());

    journal->Release("Tokens.Bootstrap");
    loop.RunFrames(3);
    EXPECT_EQ(journal->Count("AppBootstrapped"), 1);
    // No test code pops the splash; the stack is empty because the splash closed itself on the
    // signal.
    EXPECT_EQ(root->StackSize(), 0);
}

TEST_F(AppStartup, OfflineAtStartWaitsAtTheNetworkStepAndGoesOnWhenTheConnectionReturns) {
    network->connected = false;
    Start();
    RunPastFirstSecond();
    // A whole minute offline neither ends the wait nor moves the progress, unlike the ads
    // pre-start, which is given up after ten seconds.
    loop.RunFor(60);
    EXPECT_THAT(progress, ElementsAre(0.3f));
    // The network service has been started by now, so the wait comes after its bootstrap and
    // before the 0.5 report.
    EXPECT_EQ(journal->entries.back(), "Network.Bootstrap");
    EXPECT_TRUE(SplashShown());

    // The start-up holds this same fake, so it notices the change within the next frames without a
    // restart.
    network->connected = true;
    loop.RunFrames(3);
    EXPECT_THAT(progress, ElementsAre(0.3f, 0.5f, 0.7f, 0.89f, 0.99f));
    EXPECT_EQ(journal->Count("AppBootstrapped"), 1);
    // Nothing started again.
    for (const char* step :
         {"Ads.PreBootstrap", "Session.Bootstrap", "AppState.Bootstrap", "Network.Bootstrap"})
        EXPECT_EQ(journal->Count(step), 1) << step;
}

// An ads SDK that never reports holds the start-up for ten seconds at most.
struct PreBootstrapCase {
    const char* name;
    double releasedAfter;  // seconds after the splash; < 0: never
};

class AdsPreBootstrap : public AppStartup, public ::testing::WithParamInterface<PreBootstrapCase> {};

TEST_P(AdsPreBootstrap, IsAwaitedAtMostTenSeconds) {
    const auto& c = GetParam();
    journal->Hold("Ads.PreBootstrap");
    Start();
    RunPastFirstSecond();
    const bool never = c.releasedAfter < 0;
    // The clock stands 0.05 seconds past the first second, so 9.9 more make 9.95 seconds of
    // waiting, still under the limit. The 0.2 seconds below bring it to 10.15, just over it.
    loop.RunFor(never ? 9.9 : c.releasedAfter);
    EXPECT_TRUE(progress.empty());

    // In the case that never reports, the step stays held to the end, so only the time limit can
    // let the sequence go on.
    if (!never) journal->Release("Ads.PreBootstrap");
    loop.RunFor(0.2);
    // Both cases end with the same full progress: running out of time is not a failure and skips
    // no later report.
    EXPECT_THAT(progress, ElementsAre(0.3f, 0.5f, 0.7f, 0.89f, 0.99f));
    // The warning must appear when the limit was reached and must be absent when the SDK reported
    // in time.
    EXPECT_EQ(log.Contains(Engine::LogType::Warning, "ads SDK has not reported its start"), never);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsPreBootstrap,
                         ::testing::Values(PreBootstrapCase{"Never", -1},
                                           PreBootstrapCase{"AfterTwoSeconds", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A step that throws ends the sequence there: no later step, no later progress, no signal, the splash stays,
// the failure alert goes up over it, and one error line says how far the start-up came and why it failed.
struct FailingStepCase {
    // The step's name is also its journal entry and the start of its error text, so it must match
    // the fake's spelling exactly.
    const char* step;
    const char* nextStep;  // never reached
    // The reports heard before the failure; the last of them is the progress named in the error
    // line.
    std::vector<float> progress;
};

class FailingStep : public AppStartup, public ::testing::WithParamInterface<FailingStepCase> {};

TEST_P(FailingStep, StopsTheSequenceThere) {
    const auto& c = GetParam();
    // The failure is scripted before Start, since the step may run as soon as the first second is
    // over.
    journal->Fail(c.step);
    Start();
    RunPastFirstSecond();
    // Five more seconds give a later step the time to show up if the sequence wrongly went on.
    loop.RunFor(5);

    EXPECT_THAT(progress, ElementsAreArray(c.progress));
    // In the last case this is the signal's own journal entry and not a step, and it is counted in
    // the same way.
    EXPECT_EQ(journal->Count(c.nextStep), 0);
    EXPECT_FALSE(Bootstrapped());
    EXPECT_TRUE(SplashShown());
    auto alert = alerts->Current().Lock();
    EXPECT_TRUE(dynamic_cast<UI::Root::AlertsNavigator::StartUpFailedAlert*>(alert.get()));
    const auto errors = log.Messages(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // For Quillo.Initialize the last report is 0.5, so the line names that progress. When
    // Ads.PreBootstrap fails nothing has been reported yet, and the line uses 0.
    EXPECT_EQ(errors[0], "[Bootstrap] The app start-up failed at progress " +
                             Services::Bootstrap::ProgressText(c.progress.empty() ? 0 : c.progress.back()) +
                             ": std::runtime_error: " + c.step + " failed");
    // The stored cause is the logged line word for word, so what reads it and the log tell the
    // same story.
    EXPECT_EQ(context.Container().Resolve<Services::Bootstrap::StartUpFailure>()->Cause(), errors[0]);
}

// Each progress list follows from the order in the first test: Backend.Bootstrap comes after the
// third report, so its list ends at 0.7.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStep,
    ::testing::Values(FailingStepCase{"Ads.PreBootstrap", "Session.Bootstrap", {}},
                      // The crash SDK's start runs beside it and still completes.
                      FailingStepCase{"AppState.Bootstrap", "Network.Bootstrap", {0.3f}},
                      FailingStepCase{"Quillo.Initialize", "Analytics.Bootstrap", {0.3f, 0.5f}},
                      FailingStepCase{"Backend.Bootstrap", "Saving.Bootstrap", {0.3f, 0.5f, 0.7f}},
                      FailingStepCase{
                          "OnBoarding.Bootstrap", "Assistant.Bootstrap", {0.3f, 0.5f, 0.7f, 0.89f}},
                      FailingStepCase{"Tokens.Bootstrap", "AppBootstrapped", {0.3f, 0.5f, 0.7f, 0.89f}}),
    [](const auto& info) {
        std::string name = info.param.step;
        // GoogleTest does not accept dots in parameter names, so Ads.PreBootstrap becomes
        // AdsPreBootstrap.
        std::erase(name, '.');
        return name;
    });

TEST_F(AppStartup, AnUnavailableCrashSdkIsLoggedAndTheStartUpGoesOn) {
    firebase->status = Zorbin::Analytics::FirebaseModule::DependencyStatus::UnavailableUpdating;
    Start();
    RunPastFirstSecond();
    loop.RunFrames(2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "UnavailableUpdating"));
    // The default instance is still created after the failed dependency check, and the start-up
    // runs through to its signal.
    EXPECT_EQ(journal->Count("Firebase.CreateDefaultInstance"), 1);
    EXPECT_TRUE(Bootstrapped());
}

}  // namespace
}  // namespace StartupTest
