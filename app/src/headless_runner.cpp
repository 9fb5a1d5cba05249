#include "app/headless_runner.h"

#include <csignal>
#include <memory>

#include "di/context.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/player_loop.h"
#include "engine/time.h"

namespace App {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

}  // namespace

int RunHeadless(const Options& options) {
    stopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    Engine::PlayerLoop loop(std::make_shared<Engine::RealClock>());
    Di::Context project("Project");
    project.Compose();
    loop.Run([&] {
        return stopRequested == 0 && !(options.exitAfterStart && Engine::Time::RealtimeSinceStartup() >= 1.0);
    });
    Engine::Debug::Log("[App] headless run ended after " + std::to_string(Engine::Time::FrameCount()) + " frames");
    project.Dispose();
    return 0;
}

}  // namespace App
