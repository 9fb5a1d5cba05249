#include "app/headless_runner.h"

#include <memory>

#include "di/context.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/player_loop.h"
#include "engine/time.h"

namespace App {

int RunHeadless(const Options& options) {
    Engine::PlayerLoop loop(std::make_shared<Engine::RealClock>());
    Di::Context project("Project");
    project.Compose();
    loop.Run([&] { return Engine::Time::RealtimeSinceStartup() < options.runSeconds; });
    Engine::Debug::Log("[App] headless run ended after " + std::to_string(Engine::Time::FrameCount()) + " frames");
    project.Dispose();
    return 0;
}

}  // namespace App
