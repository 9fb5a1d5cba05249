#pragma once
// Drawing a test world's root canvas as a phone shows it: the screen set to a small portrait size,
// the canvas scaled from the shell's reference resolution, a headless renderer shared by a suite.
#include <memory>

#include "engine/rendering/graphics_device.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "render_image_support.h"
#include "render_scene_support.h"
#include "ui/shell/shell_templates.h"

namespace ScreenImages {

// A third of the reference resolution: the layout the phone shows, at a size quick to draw.
constexpr int kWidth = 360, kHeight = 640;

class Camera {
  public:
    explicit Camera(Engine::UI::Canvas& root) {
        Engine::Screen::SetSize(kWidth, kHeight);
        UI::Shell::Templates::ScaleWithScreen(root.GameObject());
        // A white scene under the screens, as their see-through parts are judged against it.
        RenderTest::OrthoCamera("SceneCamera", Engine::Color::White());
        _renderer =
            std::make_unique<Engine::SceneRenderer>(Device(), Engine::SceneRenderer::DefaultShaderFolder());
    }

    Engine::PixelBuffer Draw() {
        Engine::UI::Canvas::ForceUpdateCanvases();
        _renderer->RenderFrame();
        return _renderer->ReadDisplay();
    }

  private:
    // One device for the whole test program, kept to its end: contexts are slow to make.
    static Engine::GraphicsDevice& Device() {
        static Engine::GraphicsDevice* device = Engine::GraphicsDevice::Headless().release();
        return *device;
    }

    std::unique_ptr<Engine::SceneRenderer> _renderer;
};

}  // namespace ScreenImages
