#pragma once
// Where the app's frames go: a desktop window, an off-screen display (headless), or nowhere
// (--no-render). A window opens unless the run is headless, where a display is named and a window
// with a GLES 3 context can be opened there; otherwise the run goes on headless, saying why in one
// log line.
#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/input/desktop_input.h"
#include "engine/player_loop.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/scene_renderer.h"

namespace App {

class FrameOutput {
  public:
    // Throws Engine::GraphicsUnavailableException when a run that draws cannot make even an
    // off-screen context.
    explicit FrameOutput(const Options& options);
    ~FrameOutput();
    FrameOutput(const FrameOutput&) = delete;
    FrameOutput& operator=(const FrameOutput&) = delete;

    bool HasWindow() const { return _device && _device->HasWindow(); }
    bool Draws() const { return _renderer != nullptr; }
    // The window's pointer and keys; feed it to the input system of a windowed run.
    const std::shared_ptr<Engine::Input::DesktopInput>& Input() const { return _input; }

    // Window events at the start of each frame, drawing and presenting at its end.
    void Attach(Engine::PlayerLoop& loop);
    void Detach();
    // The window was asked to close.
    bool CloseRequested() const { return _closeRequested; }

    // The last frame drawn, as a PNG. Returns false (with the cause in the log) when the file
    // cannot be written.
    bool WriteScreenshot(const std::filesystem::path& file);

  private:
    void Draw();

    std::unique_ptr<Engine::GraphicsDevice> _device;
    std::unique_ptr<Engine::SceneRenderer> _renderer;
    std::shared_ptr<Engine::Input::DesktopInput> _input = std::make_shared<Engine::Input::DesktopInput>();
    Engine::PlayerLoop* _loop = nullptr;
    Engine::PlayerLoop::SystemId _events = 0;
    Engine::PlayerLoop::SystemId _draw = 0;
    bool _closeRequested = false;
};

}  // namespace App
