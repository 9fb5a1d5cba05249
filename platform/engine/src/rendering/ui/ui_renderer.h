#pragma once
// The UI pass: draws the frame's canvases over what the cameras drew, into the display target,
// with the "UI/Default" shader (vertex colour times texture, straight alpha blended). Returns the
// draw calls it made.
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

    int Render(const Gl::Target& target);

  private:
    void Draw(const Batch& batch, const Gl::Program& program);

    Gl::ShaderLibrary& _shaders;
    Gl::TextureCache& _textures;
    TextSource _text;
    CanvasCollector _collector{_text};
    BatchList _batches;
    GLuint _vertexArray = 0;
    GLuint _buffer = 0;
};

}  // namespace Engine::UiDraw
