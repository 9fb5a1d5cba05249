#pragma once
// The whole app composed as the desktop program composes it (against the local stand-ins), drawn
// headless, and stepped to the pet's main state with the header bar shown over it; a world of a
// benchmark may change the desktop forms before the app starts on them.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/composition/app_host.h"
#include "app/composition/platform_services.h"
#include "bench_render_world.h"
#include "engine/net/reachability.h"
#include "engine/storage/preferences.h"
#include "engine/testing/temp_dir.h"
#include "stand_ins/stand_in_server.h"
#include "testing_peers/sntp_responder.h"
#include "ui/shell/header/header.h"

namespace Bench {

inline constexpr int kMainWidth = 540, kMainHeight = 960;

struct MainWorld : RenderWorld {
    MainWorld() : MainWorld(Unstarted{}) { Start({}); }
    ~MainWorld() {
        app.reset();
        Engine::Preferences::SetInstance(nullptr);
        Engine::Net::Reachability::Reset();
    }

    // Runs `frame`, then sleeps out the rest of a 60th of a second: frames at the program's pace,
    // as the loopback peers and the worker threads answer in real time.
    template <class Frame>
    void Paced(Frame&& frame) {
        const auto due = std::chrono::steady_clock::now() + std::chrono::microseconds(16'667);
        frame();
        std::this_thread::sleep_until(due);
    }
    void PacedStep() {
        Paced([&] { loop.Step(1.0 / 60); });
    }
    // Paced frames until `condition` holds; false when it did not within `frames`.
    bool PacedStepUntil(const std::function<bool()>& condition, int frames) {
        for (int frame = 0; frame < frames && !condition(); ++frame) PacedStep();
        return condition();
    }

    // Frames (paced a little in real time, for the loopback peers) until the main state shows,
    // then the header bar shown and a second for it to fade in; false when the state never came.
    bool StepToTheMainState() {
        for (int frame = 0; frame < 3000 && !app->IsMainStateApplied(); ++frame) {
            loop.Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!app->IsMainStateApplied()) return false;
        app->Container().Resolve<::UI::Shell::Header>()->AddVisualSetup(
            std::make_shared<::UI::Shell::HeaderSetup>(true, true, nullptr, 0.0f, nullptr, nullptr));
        for (int frame = 0; frame < 60; ++frame) loop.Step(1.0 / 60);
        return true;
    }

    StorageTesting::TempDir folder;
    StandIns::StandInServer backend{folder.Path() / "stand-ins", 0};
    Engine::Testing::SntpResponder ntp;
    std::unique_ptr<App::AppHost> app;

  protected:
    struct Unstarted {};
    explicit MainWorld(Unstarted) : RenderWorld(kMainWidth, kMainHeight) {
        Engine::Net::Reachability::SetForTests(
            Engine::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // The desktop forms, changed by `prepare` (may be empty) before the app starts on them.
    void Start(const std::function<void(App::PlatformServices&)>& prepare) {
        Engine::AppSettings settings;
        settings.Set(Engine::SettingKeys::BackendUrl, "http://127.0.0.1:" + std::to_string(backend.Port()) +
                                                          std::string(StandIns::UserBackendBasePath));
        settings.Set(Engine::SettingKeys::NtpPort, std::to_string(ntp.Port()));
        const auto data = folder.Path() / "data";
        auto platform =
            App::DesktopPlatform(Engine::AppPaths(data, data), settings, App::DefaultConfigsFolder());
        if (prepare) prepare(platform);
        app = std::make_unique<App::AppHost>(loop, std::move(platform));
        app->Start();
    }
};

}  // namespace Bench
