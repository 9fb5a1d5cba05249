#include "engine/rendering/graphics_device.h"

#include "rendering/gl/egl_context.h"
#include "rendering/gl/gl.h"

namespace Engine {

struct GraphicsDevice::Context {
    Gl::EglHeadlessContext egl;
};

std::unique_ptr<GraphicsDevice> GraphicsDevice::Headless(Version version) {
    return std::unique_ptr<GraphicsDevice>(
        new GraphicsDevice(std::unique_ptr<Context>(new Context{Gl::EglHeadlessContext(version)})));
}

GraphicsDevice::GraphicsDevice(std::unique_ptr<Context> context) : _context(std::move(context)) {}

GraphicsDevice::~GraphicsDevice() = default;

std::string GraphicsDevice::Description() const {
    auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    return text(GL_RENDERER) + "; " + text(GL_VERSION);
}

}  // namespace Engine
