#include "rendering/gl/sdl_window_context.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

namespace Engine::Gl {

namespace {
constexpr const char* kPackages =
    "install the Debian packages libsdl2-2.0-0, libegl1, libgles2 and libgl1-mesa-dri, and run where a "
    "display is (DISPLAY or WAYLAND_DISPLAY), or run with --headless";

// SDL unloads the X11 libraries it loaded when it quits, so reports made at exit (the sanitizer
// builds' leak check) could not name them. Keeping them in memory lets them.
void PinLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

[[noreturn]] void Fail(const std::string& what) {
    throw GraphicsUnavailableException("No window: " + what + " (" + SDL_GetError() + "); " + kPackages +
                                       ".");
}
}  // namespace

SdlWindowContext::SdlWindowContext(const GraphicsDevice::WindowSettings& settings,
                                   GraphicsDevice::Version version) {
    // The compositor may stay as it is: a phone app's window is not a game's.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Touches arrive as touches; the mouse is mapped to finger 0 by the engine, not by SDL.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("SDL cannot open the display");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!_window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("SDL cannot open a window with OpenGL ES");
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("the driver offers no OpenGL ES " + std::to_string(version.major) + "." +
             std::to_string(version.minor) + " context for the window");
    }
    // Adaptive vsync where the driver has it, else plain vsync; a driver without either still draws.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    PinLibraries();
    SDL_StartTextInput();
}

SdlWindowContext::~SdlWindowContext() {
    SDL_StopTextInput();
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    // SDL_Quit, not only the video subsystem's: it also closes SDL's D-Bus connection.
    SDL_Quit();
}

void SdlWindowContext::Swap() {
    SDL_GL_SwapWindow(_window);
}

void SdlWindowContext::PixelSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

}  // namespace Engine::Gl
