/*
 * Creates the GL context the renderer draws with, either off-screen through EGL or in an SDL
 * window, and hides the difference from callers. Headless and Window each fill one member of
 * Context, and the other methods branch on whether a window is there.
 */
#include "engine/rendering/graphics_device.h"

#include <cstdlib>
#include <optional>

#include "engine/rendering/display_size.h"
#include "engine/ui/screen.h"
#include "rendering/gl/egl_context.h"
#include "rendering/gl/gl.h"
#include "rendering/gl/sdl_window_context.h"

namespace Engine {

// Just one of the two is set.
struct GraphicsDevice::Context {
    std::optional<Gl::EglHeadlessContext> egl;
    std::unique_ptr<Gl::SdlWindowContext> window;
};

std::unique_ptr<GraphicsDevice> GraphicsDevice::Headless(Version version) {
    auto context = std::make_unique<Context>();
    context->egl.emplace(version);
    return std::unique_ptr<GraphicsDevice>(new GraphicsDevice(std::move(context)));
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Window(const WindowSettings& settings, Version version) {
    // Checked before SDL is touched, so the message can name the missing variables.
    if (!DisplayNamed())
        throw GraphicsUnavailableException(
            "No window: no display is named (neither DISPLAY nor WAYLAND_DISPLAY is set); run with "
            "--headless.");
    auto context = std::make_unique<Context>();
    context->window = std::make_unique<Gl::SdlWindowContext>(settings, version);
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice(std::move(context)));
    int width = 0, height = 0;
    device->PixelSize(width, height);
    // Screen takes the drawable's pixels, which can differ from the requested size. A zero size is
    // not passed on.
    if (width > 0 && height > 0) Screen::SetSize(width, height);
    return device;
}

bool GraphicsDevice::DisplayNamed() {
    auto named = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as not set.
        return value && *value;
    };
    return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

GraphicsDevice::GraphicsDevice(std::unique_ptr<Context> context) : _context(std::move(context)) {}

// Defaulted here because the unique_ptr needs the complete Context to delete it.
GraphicsDevice::~GraphicsDevice() = default;

bool GraphicsDevice::HasWindow() const {
    return _context->window != nullptr;
}

void GraphicsDevice::PixelSize(int& width, int& height) const {
    if (_context->window) return _context->window->PixelSize(width, height);
    width = DisplaySize::Width();
    height = DisplaySize::Height();
}

void GraphicsDevice::SwapBuffers() {
    // Without a window there is nothing to present, and the call does nothing.
    if (_context->window) _context->window->Swap();
}

std::string GraphicsDevice::Description() const {
    auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        // glGetString returns null on failure, for example with no current context, and
        // std::string must not be built from that.
        return std::string(value ? value : "?");
    };
    return text(GL_RENDERER) + "; " + text(GL_VERSION);
}

}  // namespace Engine
