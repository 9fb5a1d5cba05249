/*
 * Decides whether a run draws in a window, off-screen or not at all, and ties that drawing to the
 * player loop. The constructor picks the device and creates the renderer; Attach then registers
 * the event and draw systems, and Detach removes them. The loop is held by plain pointer, so
 * Detach has to run while the loop still exists.
 */
#include "app/frame_output.h"

#include "engine/exceptions.h"
#include "engine/input/input_system.h"
#include "engine/input/window_events.h"
#include "engine/log.h"
#include "engine/rendering/png.h"

namespace App {

namespace {
// Window events before the input system reads its source.
constexpr int kWindowEventsOrder = Engine::Input::kInputUpdateOrder - 100;
// Drawing after everything else of the frame.
constexpr int kDrawOrder = 10000;

// Returns null when there is no display or graphics are unavailable, which the constructor answers
// with the off-screen device.
std::unique_ptr<Engine::GraphicsDevice> OpenWindow() {
    if (!Engine::GraphicsDevice::DisplayNamed()) {
        Engine::Debug::Log("[App] No display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless");
        return nullptr;
    }
    try {
        return Engine::GraphicsDevice::Window({});
    } catch (const Engine::GraphicsUnavailableException& e) {
        Engine::Debug::LogWarning(std::string("[App] Running headless: ") + e.what());
        return nullptr;
    }
}
}  // namespace

FrameOutput::FrameOutput(const Options& options) {
    // Leaves the renderer empty, which Attach and WriteScreenshot check for.
    if (options.noRender) return;
    if (!options.headless) _device = OpenWindow();
    if (!_device) _device = Engine::GraphicsDevice::Headless();
    _renderer =
        std::make_unique<Engine::SceneRenderer>(*_device, Engine::SceneRenderer::DefaultShaderFolder());
    Engine::Debug::Log(std::string("[App] Drawing ") + (HasWindow() ? "in a window" : "off-screen") +
                       " with " + _device->Description());
}

FrameOutput::~FrameOutput() {
    Detach();
}

void FrameOutput::Attach(Engine::PlayerLoop& loop) {
    // Prevents a second Attach from registering the systems twice.
    Detach();
    _loop = &loop;
    if (HasWindow())
        _events = loop.AddSystem(Engine::LoopPhase::Input, kWindowEventsOrder, [this] {
            // The flag is only ever raised here, so a close request isn't lost on later frames.
            if (Engine::Input::PumpWindowEvents(*_input).closeRequested) _closeRequested = true;
        });
    if (_renderer) _draw = loop.AddSystem(Engine::LoopPhase::EndOfFrame, kDrawOrder, [this] { Draw(); });
}

void FrameOutput::Detach() {
    if (!_loop) return;
    if (_events) _loop->RemoveSystem(_events);
    if (_draw) _loop->RemoveSystem(_draw);
    // Zero stands for "not registered", as the checks above rely on.
    _events = _draw = 0;
    _loop = nullptr;
}

void FrameOutput::Draw() {
    _renderer->RenderFrame();
    _renderer->Present();
}

bool FrameOutput::WriteScreenshot(const std::filesystem::path& file) {
    if (!_renderer) {
        Engine::Debug::LogError("[App] No screenshot: the run does not draw");
        return false;
    }
    try {
        Engine::Png::Write(file, _renderer->ReadDisplay());
    } catch (const System::Exception& e) {
        Engine::Debug::LogError(std::string("[App] The screenshot could not be written: ") + e.what());
        return false;
    }
    Engine::Debug::Log("[App] Screenshot written to " + file.string());
    return true;
}

}  // namespace App
