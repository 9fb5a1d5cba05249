#pragma once
// An SDL2 window with a GLES context, current from construction to destruction.
#include <string>

#include "engine/rendering/graphics_device.h"

struct SDL_Window;

namespace Engine::Gl {

class SdlWindowContext {
  public:
    // Throws GraphicsUnavailableException naming what is missing.
    SdlWindowContext(const GraphicsDevice::WindowSettings& settings, GraphicsDevice::Version version);
    ~SdlWindowContext();
    SdlWindowContext(const SdlWindowContext&) = delete;
    SdlWindowContext& operator=(const SdlWindowContext&) = delete;

    void Swap();
    // The drawable's size in pixels.
    void PixelSize(int& width, int& height) const;

  private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace Engine::Gl
