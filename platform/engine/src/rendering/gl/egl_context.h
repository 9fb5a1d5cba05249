#pragma once
// A GLES context on Mesa's surfaceless EGL platform, current from construction to destruction.
#include <string>

#include <EGL/egl.h>

#include "engine/rendering/graphics_device.h"

namespace Engine::Gl {

class EglHeadlessContext {
  public:
    // Throws GraphicsUnavailableException naming what is missing.
    explicit EglHeadlessContext(GraphicsDevice::Version version);
    ~EglHeadlessContext();
    EglHeadlessContext(const EglHeadlessContext&) = delete;
    EglHeadlessContext& operator=(const EglHeadlessContext&) = delete;

  private:
    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLContext _context = EGL_NO_CONTEXT;
};

}  // namespace Engine::Gl
