// Speed of the splash screen's frame drawn headless at 540 x 960: the whole app composed as the
// desktop program composes it (against the local stand-ins, the time server silent so that the
// start-up waits behind the splash), stepped until its splash is up, then drawn again and again
// with no frame stepped in between, so nothing moves. Counters: the frame's UI draw calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/composition/app_host.h"
#include "app/composition/platform_services.h"
#include "engine/clock.h"
#include "engine/net/reachability.h"
#include "engine/player_loop.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/storage/preferences.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/screen.h"
#include "stand_ins/stand_in_server.h"
#include "testing_peers/sntp_responder.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/splash/bootstrap_ui_screen.h"

namespace {

using namespace Engine;

constexpr int kWidth = 540, kHeight = 960;

App::PlatformServices Platform(const std::filesystem::path& data, int backendPort, int ntpPort) {
    AppSettings settings;
    settings.Set(SettingKeys::BackendUrl, "http://127.0.0.1:" + std::to_string(backendPort) +
                                              std::string(StandIns::UserBackendBasePath));
    settings.Set(SettingKeys::NtpPort, std::to_string(ntpPort));
    return App::DesktopPlatform(AppPaths(data, data), settings, App::DefaultConfigsFolder());
}

struct SplashWorld {
    SplashWorld() {
        DisplaySize::Set(kWidth, kHeight);
        Screen::SetSize(kWidth, kHeight);
        Net::Reachability::SetForTests(Net::NetworkReachability::ReachableViaLocalAreaNetwork);
        ntp.SetDefault(Testing::SntpReply::NoReply);
        app = std::make_unique<App::AppHost>(loop,
                                             Platform(folder.Path() / "data", backend.Port(), ntp.Port()));
        app->Start();
    }
    ~SplashWorld() {
        app.reset();
        Preferences::SetInstance(nullptr);
        Net::Reachability::Reset();
        Screen::Reset();
        DisplaySize::Reset();
    }

    // Virtual frames until the splash is the root screen; false when it never shows or is gone
    // by then.
    bool StepToTheSplash() {
        const auto root =
            app->Container().ResolveId<Zorbin::Navigation::StackNavigator>(::UI::NavigatorsIds::RootScreens);
        auto showing = [&] { return root->Current().As<::UI::Shell::BootstrapUIScreen>() != nullptr; };
        for (int frame = 0; frame < 600 && !showing(); ++frame) loop.Step(1.0 / 60);
        // A second more for it to fade in; the time server's silence holds the start-up, which
        // would take the splash away, and once the frames stop nothing moves at all.
        for (int frame = 0; frame < 60 && showing(); ++frame) loop.Step(1.0 / 60);
        return showing();
    }

    void Frame() {
        renderer.RenderFrame();
        renderer.Finish();
    }

    StorageTesting::TempDir folder;
    StandIns::StandInServer backend{folder.Path() / "stand-ins", 0};
    Testing::SntpResponder ntp;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    PlayerLoop loop{clock};
    std::unique_ptr<GraphicsDevice> device = GraphicsDevice::Headless();
    SceneRenderer renderer{*device, SceneRenderer::DefaultShaderFolder()};
    std::unique_ptr<App::AppHost> app;
};

void BM_SplashFrame(benchmark::State& state) {
    SplashWorld world;
    if (!world.StepToTheSplash()) {
        state.SkipWithError("the splash did not stay up");
        return;
    }
    world.Frame();
    for (auto _ : state) world.Frame();
    state.counters["ui_draw_calls"] = world.renderer.LastFrame().uiDrawCalls;
}
BENCHMARK(BM_SplashFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
