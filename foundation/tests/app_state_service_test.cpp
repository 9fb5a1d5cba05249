/*
 * Checks the app session and app state services, with the static Application calls playing the
 * part of the platform. Start bootstraps the session and then the state service, and turns each
 * signal into a line of a log that the analytics double also writes to, so the order of events and
 * signals can be read from one list. Restart builds the services anew over the same preferences,
 * as a new run of the app would, and Start has to be called again after it. Time moves only
 * through the wall clock and the virtual loop, which makes exact comparisons possible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_state_test_support.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/net/reachability.h"
#include "foundation/services/app_state/app_session_service.h"
#include "foundation/services/app_state/app_session_service_installer.h"
#include "foundation/services/app_state/app_state_service.h"
#include "foundation/services/app_state/app_state_service_installer.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/app_state/network_status_adapters.h"
#include "foundation/testing/recording_preferences.h"

using namespace Services::AppState;
using Engine::Application;
using Engine::Net::NetworkReachability;
using Engine::Net::Reachability;
using System::DateTime;
using System::TimeSpan;

namespace {

class AppStateTest : public FoundationTesting::ServicesFixture {
  protected:
    void SetUp() override {
        Reachability::SetForTests(NetworkReachability::ReachableViaLocalAreaNetwork);
        Compose([this](Di::Container& c) {
            c.Bind<Services::RemoteConfig::IRemoteConfigService>().FromInstance(remoteConfig);
            c.Bind<Services::Analytics::IAnalyticsService>().FromInstance(analytics);
            c.Install<AppSessionServiceInstaller>();
            c.Install<AppStateServiceInstaller>();
        });
    }
    void TearDown() override { Reachability::Reset(); }

    // Starts both services as the start-up does and logs every app-level signal with the events.
    void Start() {
        Resolve<IAppSessionService>()->Bootstrap();
        auto task = Resolve<IAppStateService>()->Bootstrap();
        ASSERT_TRUE(task.IsCompleted());
        // Subscribed after both services have started, so a signal sent during their start does
        // not appear in the log.
        Bus().Subscribe<AppStateChangeSignal>(
            Engine::Delegate<void(const AppStateChangeSignal&)>([this](const AppStateChangeSignal& s) {
                log->push_back(std::string("focus ") + (s.HasFocus ? "true" : "false"));
            }));
        Bus().Subscribe<AppPauseSignal>(
            Engine::Delegate<void(const AppPauseSignal&)>([this](const AppPauseSignal& s) {
                log->push_back(std::string("pause ") + (s.PauseStatus ? "true" : "false"));
            }));
        Bus().Subscribe<AppQuitSignal>(Engine::Delegate<void()>([this] { log->push_back("quit"); }));
        Bus().Subscribe<AppNetworkStatusChangeSignal>(
            Engine::Delegate<void(const AppNetworkStatusChangeSignal&)>(
                [this](const AppNetworkStatusChangeSignal& s) {
                    log->push_back(std::string("network ") + (s.IsConnected ? "true" : "false"));
                }));
    }
    // Empties the log as it returns it, so each expectation covers just what happened since the
    // previous call. The vector object itself stays, because the analytics double holds a pointer
    // to it.
    std::vector<std::string> TakeLog() { return std::exchange(*log, {}); }
    // The fallback text makes a time that was never written differ from one that was.
    std::string StoredQuitTime() { return preferences->GetString("APP_SESSION/TIME_ON_QUIT", "(none)"); }
    // The quit time is stored as the text of its UTC milliseconds since the Unix epoch, so
    // expected values are built in the same form.
    static std::string Ms(const DateTime& time) { return std::to_string(time.ToUnixTimeMilliseconds()); }

    std::shared_ptr<FoundationTesting::ScriptedRemoteConfig> remoteConfig =
        FoundationTesting::RemoteConfigReadyNextFrame();
    // Has to stay declared above analytics, whose initializer uses it. Members are initialized in
    // the order of declaration, and the other way round the double would be given a pointer not
    // yet set.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<FoundationTesting::RecordingAnalytics> analytics =
        std::make_shared<FoundationTesting::RecordingAnalytics>(log);
};

TEST_F(AppStateTest, FocusChangesSendTheEventBeforeTheSignalAndStoreTheTime) {
    Start();
    auto state = Resolve<IAppStateService>();
    EXPECT_TRUE(state->HasFocus());

    Application::SetFocus(false);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"analytics app/background", "focus false"}));
    EXPECT_FALSE(state->HasFocus());
    EXPECT_EQ(StoredQuitTime(), Ms(DateTime::UtcNow()));

    // Without this step both focus changes would store the same time, and the last check could not
    // tell a second write from none.
    Engine::WallClock::Advance(TimeSpan::FromMinutes(3));
    Application::SetFocus(true);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"analytics app/foreground", "focus true"}));
    EXPECT_TRUE(state->HasFocus());
    EXPECT_EQ(StoredQuitTime(), Ms(DateTime::UtcNow()));  // focus gained writes as well
}

TEST_F(AppStateTest, AQuitTimeThatCannotBeStoredIsLoggedAndEveryListenerStillRuns) {
    auto store = std::make_shared<FoundationTesting::RecordingPreferences>();
    // Installed before Start, so that the services work with the store whose writes can be made to
    // fail.
    Engine::Preferences::SetInstance(store);
    Start();
    std::vector<bool> laterListener;
    Engine::Delegate<void(bool)> later([&](bool focused) { laterListener.push_back(focused); });
    // Added after the services' own listeners, to show that a failed write does not cut off those
    // that come later.
    Application::AddFocusChangedListener(later);
    // Turned on only now, because the start itself has to write the new session number.
    store->FailWrites(true);
    Engine::LogCapture capture;

    EXPECT_NO_THROW(Application::SetFocus(false));
    EXPECT_NO_THROW(Application::Quit());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"analytics app/background", "focus false",
                                                   "analytics app/quit", "quit"}));
    EXPECT_EQ(laterListener, std::vector<bool>{false});
    // One error for each failed write, the first from the focus change and the second from the
    // quit.
    EXPECT_EQ(capture.Messages(Engine::LogType::Error).size(), 2u);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Error, "cannot store \"APP_SESSION/TIME_ON_QUIT\""));
    EXPECT_TRUE(capture.Contains(Engine::LogType::Error, "disk is full"));
    // The Application's listeners are static and this one refers to a local of the test, so it
    // must not stay registered.
    Application::RemoveFocusChangedListener(later);
}

// The focus signal saves the profile: an analytics failure must not keep it from firing.
TEST_F(AppStateTest, SignalsFireWhateverAnalyticsDoes) {
    Start();
    analytics->failEvents = true;
    Engine::LogCapture capture;
    EXPECT_NO_THROW(Application::SetFocus(false));
    EXPECT_NO_THROW(Application::Quit());
    // The events are still listed because the double notes each attempt even when it then fails.
    // Each of the two failures is logged as one error, and the signal follows as usual.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"analytics app/background", "focus false",
                                                   "analytics app/quit", "quit"}));
    EXPECT_EQ(capture.Messages(Engine::LogType::Error).size(), 2u);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Error, "No space left on device"));
    EXPECT_FALSE(capture.Contains(Engine::LogType::Exception, ""))
        << "nothing reached the application's notices";
}

TEST_F(AppStateTest, PauseHasNoEventAndQuitSendsOneBeforeItsSignal) {
    Start();
    Application::Pause(true);
    Application::Pause(false);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"pause true", "pause false"}));
    // Neither pausing nor resuming stores a time. Only focus changes and quitting do.
    EXPECT_EQ(StoredQuitTime(), "(none)");

    // Moves the clock away from the start, so the stored value can only be the time of the quit.
    Engine::WallClock::Advance(TimeSpan::FromSeconds(40));
    Application::Quit();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"analytics app/quit", "quit"}));
    EXPECT_EQ(StoredQuitTime(), Ms(DateTime::UtcNow()));
}

// The connection is tested at the start and then every 7 s, and a signal is sent only when the
// result differs from the one before. A test asked for in between reports in the same way.
TEST_F(AppStateTest, ConnectivityChangesAreReportedOncePerChangeAtTheNextTest) {
    remoteConfig->values["NetworkStatusByRequest"] = Services::RemoteConfig::ParameterVariant("true");
    Start();
    auto state = Resolve<AppStateService>();
    EXPECT_TRUE(state->HasNetworkConnection());
    EXPECT_TRUE(TakeLog().empty());  // the start-up test reports nothing
    // The switch is read on a later frame, after the adapter was chosen.
    EXPECT_FALSE(state->RequestableCheckNetworkStatus());
    loop.RunFrames(2);
    EXPECT_TRUE(state->RequestableCheckNetworkStatus());
    // The adapter was picked during the start, before the switch could be read, and it stays the
    // system one although the switch now says true.
    EXPECT_NE(dynamic_cast<NetworkSystemStatusAdapter*>(state->NetworkStatusAdapter().get()), nullptr);

    Reachability::SetForTests(NetworkReachability::NotReachable);
    // Still short of 7 s, so the old state holds. The 0.6 s below bring the total to just over 7.1
    // s and the test at 7 s has then seen the loss.
    loop.RunFor(6.5);
    EXPECT_TRUE(state->HasNetworkConnection());
    loop.RunFor(0.6);  // the test 7 s after the first one
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"network false"});
    EXPECT_FALSE(state->HasNetworkConnection());
    // Covers the tests at 14, 21 and 28 s, which all find the connection still missing and so send
    // nothing.
    loop.RunFor(21);
    EXPECT_TRUE(TakeLog().empty());

    Reachability::SetForTests(NetworkReachability::ReachableViaCarrierDataNetwork);
    // Completed on return because the system adapter needs no request. It finds the connection
    // back before the next periodic test does and reports that itself, so the periodic test within
    // the following 8 s has nothing new.
    auto test = state->TestNetworkConnection(5);
    ASSERT_TRUE(test.IsCompleted());
    EXPECT_TRUE(test.GetResult());
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"network true"});
    EXPECT_TRUE(state->HasNetworkConnection());
    loop.RunFor(8);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(AppStateTest, SessionsCountFromOneAndStartAgainAfterAWipe) {
    auto session = Resolve<IAppSessionService>();
    // The number is 0 until Bootstrap has counted this session.
    EXPECT_EQ(session->GetSessionNumber(), 0);
    Start();
    EXPECT_EQ(session->GetSessionNumber(), 1);
    session->Bootstrap();  // once per process
    // A second Bootstrap of the same service leaves the number at 1. After a Restart the service
    // has to be resolved again, as the session variable still points to the old one.
    EXPECT_EQ(Resolve<IAppSessionService>()->GetSessionNumber(), 1);
    Restart();
    Start();
    EXPECT_EQ(Resolve<IAppSessionService>()->GetSessionNumber(), 2);
    EXPECT_EQ(preferences->GetInt("APP_SESSION/NUMBER"), 2);
    // Removes the stored number along with everything else, so the next start counts from 0 to 1
    // again.
    preferences->DeleteAll();
    Restart();
    Start();
    EXPECT_EQ(Resolve<IAppSessionService>()->GetSessionNumber(), 1);
}

// Every focus change rewrites the stored quit time, so reading it lazily after one gave this
// session's own time as the last session's.
TEST_F(AppStateTest, LastSessionQuitTimeIsThePreviousSessionsEvenAfterFocusChanges) {
    DateTime previousQuit = DateTime::UtcNow().AddHours(-5);
    // Written before Start, because the service takes the previous quit time from the store while
    // it starts.
    preferences->SetString("APP_SESSION/TIME_ON_QUIT", Ms(previousQuit));
    Start();
    Engine::WallClock::Advance(TimeSpan::FromMinutes(2));
    Application::SetFocus(false);
    Application::SetFocus(true);
    // The store now holds this session's own time, so the answer below can only come from the
    // value taken at the start.
    EXPECT_EQ(StoredQuitTime(), Ms(DateTime::UtcNow()));

    auto session = Resolve<IAppSessionService>();
    DateTime read = session->GetLastSessionQuitTime();
    EXPECT_EQ(read.Kind(), System::DateTimeKind::Local);
    EXPECT_EQ(read.ToUnixTimeMilliseconds(), previousQuit.ToUnixTimeMilliseconds());
    // The clock stood at 09:00 UTC when the test began. Five hours earlier is 04:00 UTC, which is
    // 06:00 in the local zone of the tests.
    EXPECT_EQ(read.Hour(), 6);  // 04:00 UTC at +2
    Application::SetFocus(false);
    EXPECT_EQ(session->GetLastSessionQuitTime(), read);

    // The next run reads this run's last write.
    DateTime lastWrite = DateTime::UtcNow();
    Restart();
    // Puts a day between the runs, so the stored time cannot be confused with the new run's
    // present time.
    Engine::WallClock::Advance(TimeSpan::FromDays(1));
    Start();
    EXPECT_EQ(Resolve<IAppSessionService>()->GetLastSessionQuitTime().ToUnixTimeMilliseconds(),
              lastWrite.ToUnixTimeMilliseconds());
}

TEST_F(AppStateTest, WithoutAPreviousQuitTimeEveryAnswerIsNow) {
    Start();
    auto session = Resolve<IAppSessionService>();
    // With nothing stored the answer is the present time, worked out on each call. After the 30 s
    // below it has moved on with the clock.
    EXPECT_EQ(session->GetLastSessionQuitTime(), DateTime::Now());
    Application::SetFocus(false);  // written now, but by this session
    Engine::WallClock::Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(session->GetLastSessionQuitTime(), DateTime::Now());

    // A text that cannot be read as a number is treated like a missing one, except that a warning
    // names the key.
    preferences->SetString("APP_SESSION/TIME_ON_QUIT", "not a number");
    Restart();
    // Opened before Start so that it also catches a warning given while the stored value is read
    // during the start.
    Engine::LogCapture capture;
    Start();
    EXPECT_EQ(Resolve<IAppSessionService>()->GetLastSessionQuitTime(), DateTime::Now());
    EXPECT_TRUE(capture.Contains(Engine::LogType::Warning, "APP_SESSION/TIME_ON_QUIT"));
}

TEST_F(AppStateTest, TeardownStopsListeningSoARestartHearsEachNoticeOnce) {
    Start();
    // The old services are not yet destroyed when the focus and pause below arrive. Each notice is
    // still heard once, so they must stop listening at the teardown and not only when they are
    // destroyed.
    Restart();
    Start();
    Application::SetFocus(false);
    Application::Pause(true);
    loop.RunFrame();  // the old providers are destroyed at the end of the frame
    Application::Quit();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"analytics app/background", "focus false", "pause true",
                                                   "analytics app/quit", "quit"}));
    // With the context gone no service is left listening, so the focus change produces neither an
    // event nor a signal.
    context.reset();
    Application::SetFocus(true);
    EXPECT_TRUE(TakeLog().empty());
    // The constructor refuses a missing dependency straight away. Two of the three arguments are
    // null here, and the check does not say which of them is refused.
    EXPECT_THROW(std::make_shared<AppStateService>(nullptr, remoteConfig, nullptr),
                 System::ArgumentNullException);
}

}  // namespace
