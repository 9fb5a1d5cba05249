#pragma once
// The UI pass: draws the frame's canvases over what the cameras drew, into the display target,
// straight alpha blended. Graphics draw with their material's shader ("UI/Default", vertex colour
// times texture, when they have none); such a shader takes the material's properties, the
// graphic's texture as "_MainTex", and, when it reads "mooble_BackdropTexture", a copy (with a
// mip chain) of what the target holds when the graphic is met. The screen overlay
// (engine/rendering/screen_overlay.h) draws last. Returns the draw calls it made.
#include "rendering/gl/shader_library.h"
#include "rendering/gl/texture_cache.h"
#include "rendering/ui/batch_list.h"
#include "rendering/ui/canvas_collector.h"
#include "rendering/ui/text_source.h"

namespace Engine::UiDraw {

class UiRenderer {
  public:
    UiRenderer(Gl::ShaderLibrary& shaders, Gl::TextureCache& textures);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The overlay canvases (and camera canvases without a camera) over the whole target.
    int Render(const Gl::Target& target);
    // What `camera` draws of the UI, after its meshes: into `target` within `viewport` (pixels),
    // world-space canvases through its projection and depth-tested against its meshes.
    int Render(const Camera& camera, const Gl::Target& target, ClipRect viewport);

  private:
    // The pass's common state: screen batches map `screen` pixels onto `viewport`.
    struct Pass {
        const Gl::Target* target;
        ClipRect viewport;
        Matrix4x4 screen;
        Matrix4x4 world;
        float scaleX = 1, scaleY = 1;
    };
    // The immediate-mode tools' triangles, after every canvas.
    void AddOverlay();
    int DrawBatches(const Pass& pass);
    void Draw(const Batch& batch, const Pass& pass);
    // The program a batch draws with, ready to draw.
    const Gl::Program& Use(const Batch& batch, const Pass& pass);

    Gl::ShaderLibrary& _shaders;
    Gl::TextureCache& _textures;
    TextSource _text;
    CanvasCollector _collector{_text};
    BatchList _batches;
    Vertices _scratch;
    GLuint _vertexArray = 0;
    GLuint _buffer = 0;
    // The projection the default program was last given in this pass; null: not in use.
    const Matrix4x4* _defaultProjection = nullptr;
};

}  // namespace Engine::UiDraw
