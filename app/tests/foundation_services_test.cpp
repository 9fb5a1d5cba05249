// The foundation's services composed with their installers in one project context, driven through
// the signal bus, with analytics landing in the JSON-lines file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/analytics_hub_installer.h"
#include "di/context.h"
#include "di/signal_bus.h"
#include "engine/application.h"
#include "engine/audio/mixer.h"
#include "engine/net/reachability.h"
#include "engine/objects/scene_registry.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/memory_preferences.h"
#include "engine/storage/preferences.h"
#include "engine/testing/virtual_loop.h"
#include "engine/wall_clock.h"
#include "foundation/configs/configs_installer.h"
#include "foundation/services/analytics/analytics_service_installer.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_state/app_session_service_installer.h"
#include "foundation/services/app_state/app_state_service_installer.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/app_state/i_app_session_service.h"
#include "foundation/services/app_state/i_app_state_service.h"
#include "foundation/services/audio/audio_service_installer.h"
#include "foundation/services/permissions/permission_service_installer.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/services/remote_config/remote_config_service_installer.h"
#include "foundation/services/settings/i_settings_service.h"
#include "foundation/services/settings/settings_service_installer.h"
#include "foundation/services/timers/i_timers_service.h"
#include "foundation/services/timers/timer_expired_signal.h"
#include "foundation/services/timers/timers_service_installer.h"
#include "foundation/services/vibration/vibration_service_installer.h"
#include "sdk/permissions/scripted_permission_platform.h"
#include "sdk/testing/recording_haptics.h"

using namespace Services;

namespace {

// Counts the signals of one type from the moment it is made. The delegate holds this object's
// address, so it must stay where it was created.
template <class TSignal>
struct Heard {
    explicit Heard(Di::SignalBus& bus) {
        bus.Subscribe<TSignal>(Engine::Delegate<void()>([this] { ++count; }));
    }
    int count = 0;
};

// Composes the services over a temporary folder, memory preferences and a set clock, but does not
// start them. A test calls Bootstrap first, then acts through the engine's static state or a
// service, and runs the loop so that the effects reach the bus and the file.
class FoundationServicesTest : public ::testing::Test {
  protected:
    FoundationServicesTest() {
        // The folder is made before anything is composed, because both application paths point to
        // it and the analytics file is written there.
        std::filesystem::create_directories(dataFolder);
        // Focus and quit live in static state, so it is reset here and again at the end to keep
        // one test from affecting the next.
        Engine::Application::Reset();
        Engine::WallClock::SetForTests(System::DateTime(2026, 3, 10, 9, 0, 0, 0, System::DateTimeKind::Utc));
        Engine::Preferences::SetInstance(preferences);
        // Starting with a connection makes the later loss a real change, which is what the network
        // signal reports.
        Engine::Net::Reachability::SetForTests(
            Engine::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
        loop.RunFrame();
        // Without the variable the configs are looked up under the working directory; the null
        // check is needed because a path cannot be built from a null pointer.
        const char* source = std::getenv("MOOBLE_SOURCE_DIR");
        std::filesystem::path configs = std::filesystem::path(source ? source : ".") / "assets" / "configs";
        context.AddBindings([this, configs](Di::Container& c) {
            Di::SignalBusInstaller::Install(c);
            c.Bind<Engine::AppPaths>().FromInstance(
                std::make_shared<Engine::AppPaths>(dataFolder, dataFolder));
            c.Install<Configs::ConfigsInstaller>(configs);
            c.Bind<Sdk::IHaptics>().FromInstance(std::make_shared<Sdk::Testing::RecordingHaptics>());
            c.Bind<Sdk::Permissions::IPermissionPlatform>().FromInstance(
                std::make_shared<Sdk::Testing::ScriptedPermissionPlatform>());
            c.Install<Zorbin::Analytics::AnalyticsHubInstaller>();
            c.Install<AppState::AppSessionServiceInstaller>();
            c.Install<AppState::AppStateServiceInstaller>();
            c.Install<Analytics::AnalyticsServiceInstaller>();
            c.Install<RemoteConfig::RemoteConfigServiceInstaller>();
            c.Install<Vibration::VibrationServiceInstaller>();
            c.Install<Audio::AudioServiceInstaller>();
            c.Install<Settings::SettingsServiceInstaller>();
            c.Install<Timers::TimersServiceInstaller>();
            c.Install<Permissions::PermissionServiceInstaller>();
        });
        context.Compose();
    }
    ~FoundationServicesTest() override {
        // The context is disposed first, while the preferences, reachability and application state
        // that its services use are still in place. The folder is removed last, when they no
        // longer write to it.
        context.Dispose();
        Engine::Preferences::SetInstance(nullptr);
        Engine::Net::Reachability::Reset();
        Engine::Application::Reset();
        std::filesystem::remove_all(dataFolder);
    }

    template <class T>
    std::shared_ptr<T> Resolve() {
        return context.Container().Resolve<T>();
    }
    // The shared pointer ends with this expression, so the reference relies on the container
    // keeping the bus until the context is disposed.
    Di::SignalBus& Bus() { return *Resolve<Di::SignalBus>(); }

    // Start-up order: session and settings, app state, then analytics and remote configuration.
    void Bootstrap() {
        Resolve<AppState::IAppSessionService>()->Bootstrap();
        Resolve<Settings::ISettingsService>()->Bootstrap();
        // The three tasks are started one after another without waiting for each, and then the
        // loop runs until all of them are complete.
        auto appState = Resolve<AppState::IAppStateService>()->Bootstrap();
        auto analytics = Resolve<Analytics::IAnalyticsService>()->Bootstrap();
        auto remote = Resolve<RemoteConfig::IRemoteConfigService>()->Bootstrap();
        Resolve<Timers::ITimersService>()->Bootstrap();
        loop.RunUntil(
            [&] { return appState.IsCompleted() && analytics.IsCompleted() && remote.IsCompleted(); });
        // The results are read only now, as the loop has to finish the tasks first.
        appState.GetResult();
        analytics.GetResult();
        remote.GetResult();
    }

    std::vector<std::string> AnalyticsLines() {
        // The file is opened afresh on each call, so it shows what has been written so far; a
        // missing file gives an empty list.
        std::ifstream file(dataFolder / "app_analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
    static bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dataFolder =
        std::filesystem::temp_directory_path() / ("mooble-foundation-" + std::to_string(::getpid()));
    // The registry takes the loop, so the loop is declared before it; the context comes last and
    // is therefore destroyed first.
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    Di::Context context{"Project"};
};

}  // namespace

TEST_F(FoundationServicesTest, FocusQuitReachabilitySettingsAndTimersReachTheBusAndTheAnalyticsFile) {
    Bootstrap();
    // The counters are made after Bootstrap, so signals sent during the start-up are not counted.
    Heard<AppState::AppStateChangeSignal> focus(Bus());
    Heard<AppState::AppQuitSignal> quit(Bus());
    Heard<AppState::AppNetworkStatusChangeSignal> network(Bus());
    Heard<Timers::TimerExpiredSignal> expired(Bus());

    // Losing and regaining focus are two changes, so the focus count below is 2.
    Engine::Application::SetFocus(false);
    Engine::Application::SetFocus(true);
    Resolve<Settings::ISettingsService>()->SetMusicStatus(false);
    // The timer ends after 5 seconds and the loop runs for 8, so it expires once within that run.
    Resolve<Timers::ITimersService>()->SetupTimer("TOKENS_RESTORE", System::DateTime::Now().AddSeconds(5));
    // The connection is dropped before the loop runs, which gives the app state service time to
    // notice it and send its single signal.
    Engine::Net::Reachability::SetForTests(Engine::Net::NetworkReachability::NotReachable);
    loop.RunFor(8);
    Engine::Application::Quit();
    loop.RunFrame();

    EXPECT_EQ(focus.count, 2);
    EXPECT_EQ(network.count, 1);
    EXPECT_EQ(expired.count, 1);
    EXPECT_EQ(quit.count, 1);
    EXPECT_FALSE(Resolve<AppState::IAppStateService>()->HasNetworkConnection());
    float music = 0;
    // The value starts at 0, so the check on the return value tells a missing mixer parameter from
    // a wrong volume.
    ASSERT_TRUE(Resolve<Engine::Audio::AudioMixer>()->GetFloat("musicVol", music));
    // Switching the music off sets the mixer parameter to -80 decibels, which is silence.
    EXPECT_EQ(music, -80.0f);
    EXPECT_TRUE(preferences->HasKey("APP_SESSION/TIME_ON_QUIT"));

    // The file is read last, after the quit and the frame that follows it, so the quit event can
    // be in it too.
    auto lines = AnalyticsLines();
    // The search looks for the text anywhere in a line, so it proves that the event was written
    // but not how often or with which parameters.
    EXPECT_TRUE(AnyContains(lines, "background")) << lines.size() << " lines";
    EXPECT_TRUE(AnyContains(lines, "foreground"));
    EXPECT_TRUE(AnyContains(lines, "quit"));
}
