#include "rendering/ui/ui_renderer.h"

#include <cstddef>

#include "engine/math/matrix4x4.h"
#include "engine/rendering/material.h"
#include "rendering/gl/material_binding.h"

namespace Engine::UiDraw {
namespace {

constexpr const char* kShader = "UI/Default";
// UI shaders all take the UI vertices.
constexpr const char* kVertex = "ui_default";
constexpr const char* kBackdrop = "mooble_BackdropTexture";

void SetProjection(const Gl::Program& program, const Gl::Target& target) {
    const Matrix4x4 projection =
        Matrix4x4::Ortho(0, static_cast<float>(target.width), 0, static_cast<float>(target.height), -1, 1);
    float values[16];
    for (int i = 0; i < 16; ++i) values[i] = projection[i];
    glUniformMatrix4fv(program.Location("mooble_MatrixMVP"), 1, GL_FALSE, values);
}

// What the target holds so far, into the backdrop texture with its smaller copies.
GLuint CopyBackdrop(Gl::TextureCache& textures, const Gl::Target& target) {
    const Gl::Target& backdrop = textures.Backdrop(target.width, target.height);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backdrop.framebuffer);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, backdrop.color);
    glGenerateMipmap(GL_TEXTURE_2D);
    return backdrop.color;
}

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

int UiRenderer::Render(const Gl::Target& target) {
    _batches.Clear();
    _collector.Collect(_batches);
    if (_batches.Batches().empty()) return 0;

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
    }
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const Vertices& vertices = _batches.VerticesOf();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);

    _current = nullptr;
    for (const Batch& batch : _batches.Batches()) Draw(batch, target);

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return static_cast<int>(_batches.Batches().size());
}

const Gl::Program& UiRenderer::Use(const Batch& batch, const Gl::Target& target) {
    const bool custom = batch.material && batch.material->Shader()->Name() != kShader;
    if (!custom) {
        const Gl::Program& program = _shaders.Get(kShader);
        if (_current != &program) {
            glUseProgram(program.Id());
            SetProjection(program, target);
            glUniform1i(program.Location("_MainTex"), 0);
            _current = &program;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _textures.Sampled(batch.texture));
        return program;
    }
    const Gl::Program& program = _shaders.Get(batch.material->Shader()->Name(), kVertex);
    glUseProgram(program.Id());
    _current = &program;
    SetProjection(program, target);
    std::map<std::string, GLuint, std::less<>> own{{"_MainTex", _textures.Sampled(batch.texture)}};
    if (program.Location(kBackdrop) >= 0) own.emplace(kBackdrop, CopyBackdrop(_textures, target));
    Gl::BindMaterial(program, *batch.material, _textures, own);
    return program;
}

void UiRenderer::Draw(const Batch& batch, const Gl::Target& target) {
    const Gl::Program& program = Use(batch, target);
    const DrawState& state = batch.state;
    glUniform1f(program.Location("mooble_AlphaClip"), state.step == MaskStep::Draw ? -1.0f : 0.0f);
    if (state.clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(state.clip->x, state.clip->y, state.clip->width, state.clip->height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    SetStencil(state);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
}

}  // namespace Engine::UiDraw
