/*
 * Builds a complete app inside a test and steps it frame by frame on a virtual clock. Platform
 * gathers the settings and services, the Start variants hand them to an AppHost, and Settle runs
 * frames until a condition holds. The fixture shares ownership of the stores and the play-games
 * script with the app, so a test can seed them before the start and read them afterwards.
 * Process-wide state is reset before and after each test.
 */
#pragma once
// The whole app composed on a virtual loop against the stand-in user backend and an SNTP peer on
// loopback, with scripted phone SDKs and in-memory storage.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/composition/app_host.h"
#include "app/composition/platform_services.h"
#include "app/frame_output.h"
#include "engine/application.h"
#include "engine/input/scripted_input.h"
#include "engine/log.h"
#include "engine/net/reachability.h"
#include "engine/storage/memory_preferences.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/ui_driver.h"
#include "engine/testing/virtual_loop.h"
#include "engine/ui/screen.h"
#include "engine/wall_clock.h"
#include "returning_family.h"
#include "sdk/permissions/scripted_permission_platform.h"
#include "sdk/play_games/scripted_play_games_platform.h"
#include "sdk/testing/recording_haptics.h"
#include "stand_ins/stand_in_server.h"
#include "testing_peers/run_until_settled.h"
#include "testing_peers/sntp_responder.h"

namespace AppTest {

// Outlive the app, whose loop closes its kept-alive connections first.
struct Peers {
    // Declared before the backend, which takes its path while being constructed and is destroyed
    // first.
    StorageTesting::TempDir folder;
    StandIns::StandInServer backend{folder.Path() / "stand-ins", 0};
    Engine::Testing::SntpResponder ntp;
};

// Peers is the first base, so the servers are up before any member here is built and go only after
// all of them.
class AppWorld : public Peers, public ::testing::Test {
  protected:
    AppWorld() {
        Engine::Application::Reset();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Net::Reachability::SetForTests(
            Engine::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
        loop.RunFrame();
    }
    // Runs while the members here still live, so the log can be printed and the app taken down
    // with its loop, stores and global instances in place. Clearing the instances before
    // app.reset() would take them away during the app's teardown.
    ~AppWorld() override {
        if (HasFailure())
            for (const auto& entry : log.Entries()) std::fprintf(stderr, "log: %s\n", entry.message.c_str());
        app.reset();
        Engine::Preferences::SetInstance(nullptr);
        Sdk::PlayGames::PlayGamesPlatform::SetInstance(nullptr);
        Engine::Net::Reachability::Reset();
        Engine::Application::Reset();
        Engine::Screen::Reset();
    }

    // Each call makes new haptics and permission objects but passes the same preferences,
    // credentials and play-games objects, so platforms made in one test share their account and
    // profile. Set onComposed before calling this, and petCatalog on the result.
    App::PlatformServices Platform() {
        Engine::AppSettings settings;
        settings.Set(Engine::SettingKeys::BackendUrl, "http://127.0.0.1:" + std::to_string(backend.Port()) +
                                                          std::string(StandIns::UserBackendBasePath));
        settings.Set(Engine::SettingKeys::NtpPort, std::to_string(ntp.Port()));
        const auto data = folder.Path() / "app";
        return App::PlatformServices{Engine::AppPaths(data, data),
                                     settings,
                                     App::DefaultConfigsFolder(),
                                     preferences,
                                     credentials,
                                     std::make_shared<Sdk::Testing::RecordingHaptics>(),
                                     std::make_shared<Sdk::Testing::ScriptedPermissionPlatform>(),
                                     playGames,
                                     onComposed};
    }

    void Start() { Start(Platform()); }
    // A returning family started on the generated pet content, stepped to the main state.
    void StartWithThePet() {
        SeedReturningFamily(*preferences);
        auto platform = Platform();
        platform.petCatalog = App::DefaultPetCatalog();
        Start(std::move(platform));
        Settle([&] { return app->IsMainStateApplied(); });
    }
    // A returning family in the desktop window of `output`, on the pet, stepped to the main state.
    void StartWithThePetInTheWindow(App::FrameOutput& output) {
        auto platform = Platform();
        platform.petCatalog = App::DefaultPetCatalog();
        StartWithThePetInTheWindow(output, std::move(platform));
    }
    // Input comes from the window, so script and ui do not drive this app. The output is attached
    // between composing and starting. Seeding a platform from Platform() still works here, because
    // it holds the same preferences object.
    void StartWithThePetInTheWindow(App::FrameOutput& output, App::PlatformServices platform) {
        SeedReturningFamily(*preferences);
        app = std::make_unique<App::AppHost>(loop.Loop(), std::move(platform), output.Input());
        output.Attach(loop.Loop());
        app->Start();
        Settle([&] { return app->IsMainStateApplied(); });
    }
    void Start(App::PlatformServices platform) {
        app = std::make_unique<App::AppHost>(loop.Loop(), std::move(platform), script);
        app->Start();
    }
    // Frames until `condition` holds; the loopback peers answer in real time.
    void Settle(const std::function<bool()>& condition) { Engine::Testing::RunUntilSettled(loop, condition); }

    Engine::Testing::VirtualLoop loop;
    std::shared_ptr<Engine::Input::ScriptedInput> script = std::make_shared<Engine::Input::ScriptedInput>();
    Engine::Testing::UiDriver ui{loop, *script};
    // In place before the app is built, so it can also capture what composition logs.
    Engine::LogCapture log;
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    std::shared_ptr<Engine::MemoryCredentialStore> credentials =
        std::make_shared<Engine::MemoryCredentialStore>();
    std::shared_ptr<Sdk::Testing::ScriptedPlayGamesPlatform> playGames =
        std::make_shared<Sdk::Testing::ScriptedPlayGamesPlatform>();
    std::function<void(Di::Container&)> onComposed;
    // Declared last, after everything it is built from; empty until a Start variant runs.
    std::unique_ptr<App::AppHost> app;
};

}  // namespace AppTest
