/*
 * Draws the collected UI batches with OpenGL. Both Render methods refill the shared batch list,
 * describe the target area and projections in a Pass, and hand it to DrawBatches. That uploads all
 * vertices at once, sets the common state and draws the batches in list order, which blending,
 * stencil masks and backdrop copies depend on. For each batch, Use picks the program and texture,
 * then Draw sets depth test, scissor and stencil. A current GL context is needed throughout,
 * destruction included.
 */
#include "rendering/ui/ui_renderer.h"

#include <cmath>
#include <cstddef>

#include "engine/math/matrix4x4.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/material.h"
#include "engine/rendering/screen_overlay.h"
#include "engine/ui/screen.h"
#include "rendering/gl/material_binding.h"

namespace Engine::UiDraw {
namespace {

constexpr const char* kShader = "UI/Default";
// UI shaders all take the UI vertices.
constexpr const char* kVertex = "ui_default";
constexpr const char* kBackdrop = "mooble_BackdropTexture";

// The values go to GL untransposed, so indexing the matrix has to run column by column.
void SetProjection(const Gl::Program& program, const Matrix4x4& projection) {
    float values[16];
    for (int i = 0; i < 16; ++i) values[i] = projection[i];
    glUniformMatrix4fv(program.Location("mooble_MatrixMVP"), 1, GL_FALSE, values);
}

// What the target holds so far, into the backdrop texture with its smaller copies.
GLuint CopyBackdrop(Gl::TextureCache& textures, const Gl::Target& target) {
    const Gl::Target& backdrop = textures.Backdrop(target.width, target.height);
    // A blit obeys the scissor test, so the test is off during the copy, or only the last batch's
    // clip would reach the backdrop. The scissor box itself stays as it was.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backdrop.framebuffer);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the target for reading and drawing again, so the batch that asked for the copy lands
    // in the right place.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, backdrop.color);
    glGenerateMipmap(GL_TEXTURE_2D);
    return backdrop.color;
}

// Each step touches only pixels whose stencil equals the batch's depth. A Push at depth 0 raises
// its pixels to 1, content at depth 1 then passes only there, and a Pop at depth 1 lowers them to
// 0 again. A Pop therefore has to carry the raised depth. Pixels that fail the depth test keep
// their stencil value.
void SetStencil(const DrawState& state) {
    const auto depth = static_cast<GLint>(state.depth);
    switch (state.step) {
        case MaskStep::Draw:
            glStencilFunc(GL_EQUAL, depth, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
        case MaskStep::Push:
            glStencilFunc(GL_EQUAL, depth, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            break;
        case MaskStep::Pop:
            glStencilFunc(GL_EQUAL, depth, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            break;
    }
    // With colour writes off, a mask still shapes the stencil but stays invisible itself.
    const GLboolean color = state.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(color, color, color, color);
}

}  // namespace

UiRenderer::UiRenderer(Gl::ShaderLibrary& shaders, Gl::TextureCache& textures)
    : _shaders(shaders), _textures(textures) {}

UiRenderer::~UiRenderer() {
    if (_buffer) glDeleteBuffers(1, &_buffer);
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
}

// One unit is one target pixel here, with the origin at the bottom-left, so clip rects need no
// scaling. The overlay is added after the canvases because list order is draw order.
int UiRenderer::Render(const Gl::Target& target) {
    _batches.Clear();
    _collector.Collect(_batches);
    AddOverlay();
    const auto width = static_cast<float>(target.width), height = static_cast<float>(target.height);
    return DrawBatches(
        {&target, {0, 0, target.width, target.height}, Matrix4x4::Ortho(0, width, 0, height, -1, 1), {}});
}

void UiRenderer::AddOverlay() {
    for (const OverlayDraw& draw : ScreenOverlay::Draws()) {
        if (draw.clipWidth <= 0 || draw.clipHeight <= 0) continue;
        _scratch.clear();
        for (const OverlayVertex& vertex : draw.vertices)
            _scratch.push_back(MakeVertex(vertex.position, vertex.uv, vertex.color));
        DrawState state;
        state.texture = draw.texture.get();
        state.clip = ClipRect{draw.clipX, draw.clipY, draw.clipWidth, draw.clipHeight};
        _batches.Add(state, draw.texture, nullptr, _scratch, Matrix4x4::Identity());
    }
}

int UiRenderer::Render(const Camera& camera, const Gl::Target& target, ClipRect viewport) {
    _batches.Clear();
    _collector.Collect(_batches, &camera);
    // Camera canvases cover the screen, whatever the size of the camera's rect.
    const auto width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    Pass pass{&target, viewport, Matrix4x4::Ortho(0, width, 0, height, -1, 1),
              camera.ProjectionMatrix() * camera.WorldToCameraMatrix()};
    // Clip rects are in screen pixels and the scissor box is in target pixels. On a screen 1920
    // wide with a viewport of 960 the scale is 0.5. A screen without size falls back to 1 and
    // avoids dividing by zero.
    pass.scaleX = width > 0 ? static_cast<float>(viewport.width) / width : 1;
    pass.scaleY = height > 0 ? static_cast<float>(viewport.height) / height : 1;
    return DrawBatches(pass);
}

int UiRenderer::DrawBatches(const Pass& pass) {
    // Leaves before any GL call, so a pass without UI changes no state.
    if (_batches.Batches().empty()) return 0;
    const Gl::Target& target = *pass.target;

    // Made on the first pass that has something to draw. The vertex array remembers the layout and
    // its buffer, so later passes only refill the buffer. The pointers rely on x and y, u and v,
    // and the four colour floats lying next to each other in Vertex.
    if (!_vertexArray) {
        glGenVertexArrays(1, &_vertexArray);
        glGenBuffers(1, &_buffer);
        glBindVertexArray(_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        constexpr GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, z)));
    }
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const Vertices& vertices = _batches.VerticesOf();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height);
    // UI is tested against the depth of the meshes but never writes any, so overlapping graphics
    // are settled by draw order.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is blended apart from colour so that coverage adds up in the target: 0.5 over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glEnable(GL_SCISSOR_TEST);
    // Set before the clear, which obeys the scissor, so only this viewport's stencil is reset.
    // Masks count up from that zero.
    glScissor(pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height);
    glClear(GL_STENCIL_BUFFER_BIT);

    // The pointer refers into a Pass that ends with its caller, and the next Pass may sit at the
    // same address. Without this reset a stale match would skip setting the program and
    // projection.
    _defaultProjection = nullptr;
    for (const Batch& batch : _batches.Batches()) Draw(batch, pass);

    // The last batch may have left colour writes off, which would also block later clears and
    // draws.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return static_cast<int>(_batches.Batches().size());
}

const Gl::Program& UiRenderer::Use(const Batch& batch, const Pass& pass) {
    const Matrix4x4& projection = batch.state.world ? pass.world : pass.screen;
    // A material that names the default shader takes the default path as well.
    const bool custom = batch.material && batch.material->Shader()->Name() != kShader;
    if (!custom) {
        const Gl::Program& program = _shaders.Get(kShader);
        // Runs of default batches keep the program and its uniforms.
        if (_defaultProjection != &projection) {
            glUseProgram(program.Id());
            SetProjection(program, projection);
            glUniform1i(program.Location("_MainTex"), 0);
            _defaultProjection = &projection;
        }
        // The texture can differ between batches of one run, so it is bound each time.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _textures.Sampled(batch.texture));
        return program;
    }
    const Gl::Program& program = _shaders.Get(batch.material->Shader()->Name(), kVertex);
    // The next default batch has to set its program and projection again.
    _defaultProjection = nullptr;
    glUseProgram(program.Id());
    SetProjection(program, projection);
    std::map<std::string, GLuint, std::less<>> own{{"_MainTex", _textures.Sampled(batch.texture)}};
    // Copied anew for each batch whose shader reads it, so the copy includes the batches drawn
    // before it. The cost is a blit of the whole target and new mipmaps, which other shaders are
    // spared.
    if (program.Location(kBackdrop) >= 0) own.emplace(kBackdrop, CopyBackdrop(_textures, *pass.target));
    Gl::BindMaterial(program, *batch.material, _textures, own);
    return program;
}

void UiRenderer::Draw(const Batch& batch, const Pass& pass) {
    const Gl::Program& program = Use(batch, pass);
    const DrawState& state = batch.state;
    // Push and Pop change the stencil wherever a fragment survives, so they give the shader 0 here
    // in place of the -1 of ordinary draws.
    glUniform1f(program.Location("mooble_AlphaClip"), state.step == MaskStep::Draw ? -1.0f : 0.0f);
    if (state.world)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // A batch without a clip gets the whole viewport, which also undoes the clip of the batch
    // before it.
    ClipRect scissor = pass.viewport;
    if (state.clip) {
        // Screen pixels onto the viewport.
        const ClipRect& clip = *state.clip;
        // Position and size are rounded separately, halves away from zero. With a viewport at 200
        // and a scale of 0.5, a clip at 101 that is 33 wide starts at 200 + 51 = 251 and is 17
        // wide.
        scissor = {pass.viewport.x + static_cast<int>(std::lround(static_cast<float>(clip.x) * pass.scaleX)),
                   pass.viewport.y + static_cast<int>(std::lround(static_cast<float>(clip.y) * pass.scaleY)),
                   static_cast<int>(std::lround(static_cast<float>(clip.width) * pass.scaleX)),
                   static_cast<int>(std::lround(static_cast<float>(clip.height) * pass.scaleY))};
    }
    glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    SetStencil(state);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
}

}  // namespace Engine::UiDraw
