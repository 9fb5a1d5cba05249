/*
 * Carries out the queued work of custom render textures with full-target draws. Run takes each
 * active texture's pending work, initialises it by a clear or a textured quad, then repeats its
 * material, swapping the texture's two targets after each draw. Begin sets the target and fixed
 * state, and DrawQuad supplies the geometry.
 */
#include "rendering/gl/custom_texture_pass.h"

#include "engine/rendering/custom_render_texture.h"
#include "engine/rendering/material.h"
#include "rendering/gl/material_binding.h"

namespace Engine::Gl {

namespace {
constexpr const char* kVertex = "customtexture";
constexpr const char* kInitialize = "CustomTexture/Init";

// Resets what earlier drawing may have left on: a scissor box or colour mask would restrict the
// clear as well as the quad.
void Begin(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}
}  // namespace

// The context that made these objects must still be current.
CustomTexturePass::~CustomTexturePass() {
    if (_buffer) glDeleteBuffers(1, &_buffer);
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
}

void CustomTexturePass::DrawQuad() {
    if (!_vertexArray) {
        // Clip-space corners; the vertex shader derives the texture coordinates.
        const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &_vertexArray);
        glGenBuffers(1, &_buffer);
        glBindVertexArray(_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The vertex array remembers this buffer and layout, so later calls only bind it.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    }
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

int CustomTexturePass::Run() {
    int draws = 0;
    for (const auto& texture : CustomRenderTexture::Active()) {
        // Taking the work clears it, so updates asked of a texture without a material are used up
        // undrawn.
        const auto pending = texture->TakePending();
        if (pending.initialize) {
            Begin(_textures.RenderTarget(texture));
            const Color color = texture->InitializationColor();
            if (const auto& source = texture->InitializationTexture()) {
                const Program& program = _shaders.Get(kInitialize, kVertex);
                glUseProgram(program.Id());
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, _textures.Sampled(source));
                glUniform1i(program.Location("_MainTex"), 0);
                glUniform4f(program.Location("_Color"), color.r, color.g, color.b, color.a);
                DrawQuad();
                ++draws;
            } else {
                glClearColor(color.r, color.g, color.b, color.a);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        const auto& material = texture->Material();
        for (int i = 0; material && i < pending.updates; ++i) {
            // Fetched afresh each round, because the swap below makes the target just drawn the
            // one to read. Reading and drawing the same texture at once is undefined in GL, hence
            // the second target.
            const GLuint previous = _textures.RenderTarget(texture).color;
            Begin(_textures.BackTarget(texture));
            const Program& program = _shaders.Get(material->Shader()->Name(), kVertex);
            glUseProgram(program.Id());
            BindMaterial(program, *material, _textures, {{"_SelfTexture2D", previous}});
            DrawQuad();
            _textures.SwapTargets(texture);
            ++draws;
        }
        // An initialisation by clearing counts as rendered here, though not as a draw: a textured
        // initialisation and 3 updates return 4 draws, a clear and 3 updates return 3.
        if (pending.initialize || (material && pending.updates > 0)) texture->MarkRendered();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return draws;
}

}  // namespace Engine::Gl
