/*
 * Runs the real session, state, settings, timer, audio, vibration and permission services in one
 * container, over doubles for analytics, haptics, permissions and remote config. SetUp fixes the
 * reachability, composes the container, then starts the session, settings, app state and timers in
 * that order. The tests act from outside, through a permission dialog, the reachability override
 * and the virtual loop, and check what arrives on the signal bus and in the other services. The
 * reachability override is static state, so TearDown has to reset it for the tests that follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_state_test_support.h"
#include "engine/application.h"
#include "engine/audio/mixer.h"
#include "engine/net/reachability.h"
#include "foundation/services/app_state/app_session_service_installer.h"
#include "foundation/services/app_state/app_state_service_installer.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/app_state/i_app_session_service.h"
#include "foundation/services/app_state/i_app_state_service.h"
#include "foundation/services/audio/audio_service_installer.h"
#include "foundation/services/permissions/i_permission_service.h"
#include "foundation/services/permissions/permission_service_installer.h"
#include "foundation/services/settings/i_settings_service.h"
#include "foundation/services/settings/settings_service_installer.h"
#include "foundation/services/timers/i_timers_service.h"
#include "foundation/services/timers/timer_expired_signal.h"
#include "foundation/services/timers/timers_service_installer.h"
#include "foundation/services/vibration/vibration_service_installer.h"
#include "sdk/permissions/scripted_permission_platform.h"
#include "sdk/testing/recording_haptics.h"

using namespace Services;
using FoundationTesting::SignalLog;

namespace {

// The app services of this folder composed in the services installer's order and started in the
// start-up sequence's order, working together through the signal bus.
class AppServicesTest : public FoundationTesting::ServicesFixture {
  protected:
    void SetUp() override {
        // Set before anything is started, so that the services begin in the connected state and a
        // later loss counts as a change.
        Engine::Net::Reachability::SetForTests(
            Engine::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
        Compose([this](Di::Container& c) {
            c.Bind<RemoteConfig::IRemoteConfigService>().FromInstance(
                FoundationTesting::RemoteConfigReadyNextFrame());
            c.Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
            c.Bind<Sdk::IHaptics>().FromInstance(std::make_shared<Sdk::Testing::RecordingHaptics>());
            c.Bind<Sdk::Permissions::IPermissionPlatform>().FromInstance(permissions);
            c.Install<AppState::AppSessionServiceInstaller>();
            c.Install<AppState::AppStateServiceInstaller>();
            c.Install<Vibration::VibrationServiceInstaller>();
            c.Install<Audio::AudioServiceInstaller>();
            c.Install<Settings::SettingsServiceInstaller>();
            c.Install<Timers::TimersServiceInstaller>();
            c.Install<Permissions::PermissionServiceInstaller>();
        });
        Resolve<AppState::IAppSessionService>()->Bootstrap();
        Resolve<Settings::ISettingsService>()->Bootstrap();
        auto appState = Resolve<AppState::IAppStateService>()->Bootstrap();
        // Bootstrap has to be finished when it returns, since no frame of the loop has run yet. If
        // this fails, SetUp ends here and the test body is not run.
        ASSERT_TRUE(appState.IsCompleted());
        Resolve<Timers::ITimersService>()->Bootstrap();
    }
    void TearDown() override { Engine::Net::Reachability::Reset(); }

    // Created with the fixture, before SetUp runs, because Compose binds these very objects. The
    // test and the services therefore share one instance and the test can script or read it
    // directly.
    std::shared_ptr<FoundationTesting::RecordingAnalytics> analytics =
        std::make_shared<FoundationTesting::RecordingAnalytics>();
    std::shared_ptr<Sdk::Testing::ScriptedPermissionPlatform> permissions =
        std::make_shared<Sdk::Testing::ScriptedPermissionPlatform>();
};

// The dialog takes the focus and gives it back. The blur comes while the camera permission is
// still missing, and by the time the focus returns the grant must already be visible to anyone who
// asks from inside the signal.
TEST_F(AppServicesTest, APermissionDialogsFocusRoundTripReachesTheBusWithTheAnswerAlreadyKnown) {
    auto permissionService = Resolve<Permissions::IPermissionService>();
    std::vector<std::string> heard;
    Engine::Delegate<void(const AppState::AppStateChangeSignal&)> onFocus(
        [&](const AppState::AppStateChangeSignal& s) {
            // The status is asked for inside the handler, at the moment of the signal. Asked after
            // the round trip, it would be granted for both and the order would be lost.
            heard.push_back(std::string(s.HasFocus ? "focus " : "blur ") +
                            (permissionService->GetPermissionStatus(Permissions::PermissionType::Camera)
                                 ? "granted"
                                 : "missing"));
        });
    Bus().Subscribe<AppState::AppStateChangeSignal>(onFocus);

    auto request = permissionService->TryGetPermission(Permissions::PermissionType::Camera);
    permissions->Answer("android.permission.CAMERA", Sdk::Permissions::PermissionAnswer::Granted,
                        Sdk::Testing::ScriptedPermissionPlatform::Focus::LostAndRegained);
    EXPECT_TRUE(request.GetResult());
    EXPECT_EQ(heard, (std::vector<std::string>{"blur missing", "focus granted"}));
    EXPECT_EQ(analytics->Log(),
              (std::vector<std::string>{"analytics app/background", "analytics app/foreground"}));
    // Nothing quits the app in this test, so the focus changes alone must have stored the time.
    EXPECT_TRUE(preferences->HasKey("APP_SESSION/TIME_ON_QUIT"));
    // The delegate refers to locals of this test, so it is removed before they go out of scope.
    Bus().Unsubscribe<AppState::AppStateChangeSignal>(onFocus);
}

TEST_F(AppServicesTest, SettingsTimersAndConnectivityWorkSideBySide) {
    SignalLog<Timers::TimerExpiredSignal> expired(Bus());
    SignalLog<AppState::AppNetworkStatusChangeSignal> network(Bus());
    // Due after 8 s, between the two runs below: at 7.1 s the connectivity test has happened and
    // the timer is still pending, and at 8.1 s the timer has expired too.
    Resolve<Timers::ITimersService>()->SetupTimer("TOKENS_RESTORE", System::DateTime::Now().AddSeconds(8));
    Resolve<Settings::ISettingsService>()->SetMusicStatus(false);
    // The loss is not announced here. It becomes a signal when the periodic connectivity test next
    // runs, within the first 7.1 s below.
    Engine::Net::Reachability::SetForTests(Engine::Net::NetworkReachability::NotReachable);

    loop.RunFor(7.1);
    EXPECT_EQ(network.Count(), 1u);
    EXPECT_EQ(expired.Count(), 0u);
    loop.RunFor(1);
    ASSERT_EQ(expired.Count(), 1u);
    EXPECT_EQ(expired.Fired()[0].key, "TOKENS_RESTORE");
    // Starts at a value other than the expected one, so a GetFloat that leaves it untouched fails
    // the check. The expected -80 means that the settings change has reached the mixer through the
    // audio service.
    float music = 0;
    Resolve<Engine::Audio::AudioMixer>()->GetFloat("musicVol", music);
    EXPECT_EQ(music, -80.0f);
    EXPECT_EQ(Resolve<AppState::IAppSessionService>()->GetSessionNumber(), 1);
    EXPECT_FALSE(Resolve<AppState::IAppStateService>()->HasNetworkConnection());
}

}  // namespace
