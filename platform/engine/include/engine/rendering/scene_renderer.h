#pragma once
// Draws what the cameras see with a GraphicsDevice's context.
//
// Each frame, the enabled base cameras draw in increasing depth, each followed by the overlay
// cameras of its stack, in stack order, into the base camera's target (its target texture, else
// the display). A base camera clears as its clear flags say (the skybox clears to the background
// colour); an overlay camera clears only depth, unless its flags are Nothing. A camera draws the
// enabled mesh renderers and skinned mesh renderers on the layers of its culling mask whose box it
// sees: opaque render queues first, then the transparent ones (queue above 2500) blended, far to
// near. Material slot i draws sub-mesh i. Back faces are culled unless the material's "_Cull" is 0
// (none) or 1 (front faces instead).
//
// Materials bind by name: each active uniform of the shader's program takes the material's
// property of that name (floats, colours and vectors, textures, and "<texture>_ST" for a
// texture's scale and offset). The renderer's own uniforms: "mooble_MatrixMVP" (object to clip),
// "mooble_ObjectToWorld", "mooble_NormalMatrix" (its inverse transposed), "mooble_CameraPosition",
// of the first enabled directional light "mooble_LightDirection" (towards the light) and
// "mooble_LightColor" (colour times intensity; black without one), and of up to four point lights
// reaching the object "mooble_PointLightCount", "mooble_PointLightPosition[4]" (range in w) and
// "mooble_PointLightColor[4]". An absent texture samples white.
//
// Each camera draws, after its meshes, the world-space UI canvases on the layers it sees and the
// camera canvases that name it. After the cameras, RenderFrame draws the overlay canvases (and
// camera canvases without a camera) over the display.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/rendering/camera.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/pixel_buffer.h"
#include "engine/rendering/render_texture.h"
#include "engine/rendering/texture_2d.h"

namespace Engine {

struct RenderStats {
    int cameras = 0;
    // Every draw call of the frame, the UI's included.
    int drawCalls = 0;
    // Those of the UI canvases.
    int uiDrawCalls = 0;
};

class SceneRenderer {
  public:
    // The device must outlive the renderer. Shaders are read from `shaderFolder` on first use.
    SceneRenderer(GraphicsDevice& device, std::filesystem::path shaderFolder);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The assets/shaders folder of the source tree this was built from.
    static std::filesystem::path DefaultShaderFolder();

    // Custom render textures do the work they asked for first (see custom_render_texture.h).
    void RenderFrame();
    // One base camera and its stack (an overlay camera alone draws nothing).
    void Render(Camera& camera);

    // Waits until everything drawn so far is in its target (frame timing, benchmarks).
    void Finish();

    // What the last RenderFrame (or Render calls since it) drew.
    const RenderStats& LastFrame() const noexcept { return _frame; }
    std::int64_t TotalDrawCalls() const noexcept { return _totalDrawCalls; }

    // Shows the drawn display in the device's window (scaled to it while the window is being
    // resized); nothing for a headless device.
    void Present();

    // The pixels drawn into the display (the frame of a window-less run).
    PixelBuffer ReadDisplay();
    PixelBuffer ReadPixels(const std::shared_ptr<RenderTexture>& source);
    // Into `destination`'s pixels, resized to the source (Apply to publish them).
    void ReadPixels(const std::shared_ptr<RenderTexture>& source, Texture2D& destination);

    struct State;

  private:
    void UpdateCustomTextures();

    std::unique_ptr<State> _state;
    RenderStats _frame;
    std::int64_t _totalDrawCalls = 0;
    bool _frameOpen = false;
};

}  // namespace Engine
