#pragma once
// A headless renderer over a player loop for the drawing benchmarks, with the display and screen
// set to one size while it lives.
#include <memory>

#include "engine/clock.h"
#include "engine/objects/objects.h"
#include "engine/player_loop.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/ui/screen.h"

namespace Bench {

struct RenderWorld {
    RenderWorld(int width, int height) {
        Engine::DisplaySize::Set(width, height);
        Engine::Screen::SetSize(width, height);
    }
    ~RenderWorld() {
        Engine::Screen::Reset();
        Engine::DisplaySize::Reset();
    }
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // One frame, waited for.
    void Frame() {
        renderer.RenderFrame();
        renderer.Finish();
    }

    std::shared_ptr<Engine::VirtualClock> clock = std::make_shared<Engine::VirtualClock>();
    Engine::PlayerLoop loop{clock};
    Engine::SceneRegistry registry{&loop};
    std::unique_ptr<Engine::GraphicsDevice> device = Engine::GraphicsDevice::Headless();
    Engine::SceneRenderer renderer{*device, Engine::SceneRenderer::DefaultShaderFolder()};
};

}  // namespace Bench
