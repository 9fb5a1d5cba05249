// Speed of the pet's main state drawn headless at 540 x 960: the whole app composed as the
// desktop program composes it (against the local stand-ins), stepped until the pet's "Main" scene
// is loaded and the header bar shown over it, then drawn again and again with no frame stepped in
// between (the goal is at most 10 ms a frame on the software rasteriser). Counters: the frame's
// draw calls, UI ones among them.
#include <benchmark/benchmark.h>

#include <chrono>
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

namespace {

using namespace Engine;

constexpr int kWidth = 540, kHeight = 960;

struct MainWorld : Bench::RenderWorld {
    MainWorld() : RenderWorld(kWidth, kHeight) {
        Net::Reachability::SetForTests(Net::NetworkReachability::ReachableViaLocalAreaNetwork);
        AppSettings settings;
        settings.Set(SettingKeys::BackendUrl, "http://127.0.0.1:" + std::to_string(backend.Port()) +
                                                  std::string(StandIns::UserBackendBasePath));
        settings.Set(SettingKeys::NtpPort, std::to_string(ntp.Port()));
        const auto data = folder.Path() / "data";
        app = std::make_unique<App::AppHost>(
            loop, App::DesktopPlatform(AppPaths(data, data), settings, App::DefaultConfigsFolder()));
        app->Start();
    }
    ~MainWorld() {
        app.reset();
        Preferences::SetInstance(nullptr);
        Net::Reachability::Reset();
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
    Testing::SntpResponder ntp;
    std::unique_ptr<App::AppHost> app;
};

void BM_MainSceneFrame(benchmark::State& state) {
    MainWorld world;
    if (!world.StepToTheMainState()) {
        state.SkipWithError("the main state was not reached");
        return;
    }
    world.Frame();
    for (auto _ : state) world.Frame();
    state.counters["draw_calls"] = world.renderer.LastFrame().drawCalls;
    state.counters["ui_draw_calls"] = world.renderer.LastFrame().uiDrawCalls;
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
