#pragma once
// The drawing context: an OpenGL ES 3 context that the renderer draws with. Headless() makes one
// on a surfaceless EGL display (no window or X server needed), for headless runs, screenshots and
// image tests. Window() opens a desktop window with such a context; the renderer's Present shows
// the drawn display in it. The context is current on the thread that made it, while the device
// lives; one device at a time.
#include <memory>
#include <string>

#include "engine/exceptions.h"

namespace Engine {

// No context could be made. The message names what is missing and the Debian packages that
// bring it.
class GraphicsUnavailableException : public System::Exception {
  public:
    using System::Exception::Exception;
};

class GraphicsDevice {
  public:
    struct Version {
        int major;
        int minor;
    };

    struct WindowSettings {
        std::string title = "Mooble";
        // Window pixels; a phone's portrait shape at a size that fits a desktop screen.
        int width = 540;
        int height = 960;
        bool vsync = true;
    };

    // OpenGL ES 3.0. Throws GraphicsUnavailableException.
    static std::unique_ptr<GraphicsDevice> Headless() { return Headless({3, 0}); }
    static std::unique_ptr<GraphicsDevice> Headless(Version version);
    // A resizable window; sets the screen size to its pixel size. Throws
    // GraphicsUnavailableException, also where there is no display.
    static std::unique_ptr<GraphicsDevice> Window(const WindowSettings& settings, Version version = {3, 0});
    // Whether the environment names a display a window could open on (DISPLAY or WAYLAND_DISPLAY).
    static bool DisplayNamed();

    bool HasWindow() const;
    // The window's drawable size in pixels; the display size for a headless device.
    void PixelSize(int& width, int& height) const;
    // Shows the window's back buffer, waiting for the vertical blank with vsync; nothing headless.
    void SwapBuffers();

    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // The driver's renderer and version strings, e.g. "llvmpipe (LLVM 15.0.6, 256 bits); OpenGL
    // ES 3.2 Mesa 22.3.6".
    std::string Description() const;

    struct Context;

  private:
    explicit GraphicsDevice(std::unique_ptr<Context> context);
    std::unique_ptr<Context> _context;
};

}  // namespace Engine
