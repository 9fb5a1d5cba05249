#include "app/headless_runner.h"

#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/composition/app_host.h"
#include "app/composition/platform_services.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/player_loop.h"
#include "engine/storage/environment.h"
#include "engine/time.h"

namespace App {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

std::vector<std::string> PathArguments(const Options& options) {
    std::vector<std::string> args;
    if (options.dataDir) args.insert(args.end(), {"--data-dir", *options.dataDir});
    if (options.configDir) args.insert(args.end(), {"--config-dir", *options.configDir});
    return args;
}

// As a phone app leaves: it loses focus, which saves the profile and starts its upload, and then
// quits. The upload may finish within a bound; the device copy is written either way.
void Leave(Engine::PlayerLoop& loop) {
    constexpr double kUploadBound = 3.0;
    Engine::Application::SetFocus(false);
    const double until = Engine::Time::RealtimeSinceStartup() + kUploadBound;
    int frames = 0;
    loop.Run([&] {
        return ++frames <= 2 ||
               (Engine::Net::ActiveRequestCount() > 0 && Engine::Time::RealtimeSinceStartup() < until);
    });
    Engine::Application::Quit();
    frames = 0;
    loop.Run([&] { return ++frames <= 1; });
}

}  // namespace

int RunHeadless(const Options& options) {
    stopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    auto paths = Engine::AppPaths::Resolve(PathArguments(options), Engine::ProcessEnvironment());
    auto settings = Engine::AppSettings::Load(paths.SettingsFile());
    Engine::PlayerLoop loop(std::make_shared<Engine::RealClock>());
    int exitCode = 0;
    {
        AppHost app(loop, DesktopPlatform(paths, settings, DefaultConfigsFolder()));
        app.Start();
        bool announced = false;
        loop.Run([&] {
            if (!announced && app.IsMainStateApplied()) {
                announced = true;
                Engine::Debug::Log("[App] main state applied after " +
                                   std::to_string(Engine::Time::RealtimeSinceStartup()) + " s");
            }
            return stopRequested == 0 && !(options.exitAfterStart && announced);
        });
        if (options.exitAfterStart && !announced) exitCode = 1;
        Leave(loop);
        app.Stop();
    }
    Engine::Debug::Log("[App] headless run ended after " + std::to_string(Engine::Time::FrameCount()) +
                       " frames");
    Engine::Preferences::SetInstance(nullptr);
    return exitCode;
}

}  // namespace App
