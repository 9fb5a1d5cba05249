/*
 * Copies a material's values into a program by walking the program's active uniforms and asking
 * the material for each by name. Plain values are set at once; samplers are gathered first and
 * given texture units in a second loop.
 */
#include "rendering/gl/material_binding.h"
#include <vector>

namespace Engine::Gl {

// The program must already be in use, since glUniform calls act on the current one.
void BindMaterial(const Program& program, const Material& material, TextureCache& textures,
                  const std::map<std::string, GLuint, std::less<>>& overrides) {
    // Textures are made or uploaded first: that binds them on whichever unit is active.
    std::vector<std::pair<GLint, GLuint>> samplers;
    for (const auto& uniform : program.Uniforms()) {
        switch (uniform.type) {
            case GL_FLOAT:
                glUniform1f(uniform.location, material.GetFloat(uniform.name));
                break;
            case GL_INT:
                glUniform1i(uniform.location, material.GetInt(uniform.name));
                break;
            case GL_FLOAT_VEC4: {
                const std::string& name = uniform.name;
                // "_MainTex_ST" asks for the scale and offset of "_MainTex": scale (2, 2) and
                // offset (0.5, 0) become (2, 2, 0.5, 0). A bare "_ST" is read as an ordinary
                // vector.
                if (name.size() > 3 && name.ends_with("_ST")) {
                    const auto texture = name.substr(0, name.size() - 3);
                    const Vector2 scale = material.GetTextureScale(texture);
                    const Vector2 offset = material.GetTextureOffset(texture);
                    glUniform4f(uniform.location, scale.x, scale.y, offset.x, offset.y);
                } else {
                    const Vector4 v = material.GetVector(name);
                    glUniform4f(uniform.location, v.x, v.y, v.z, v.w);
                }
                break;
            }
            case GL_SAMPLER_2D: {
                // An override wins, and the material is then not asked for that texture.
                const auto own = overrides.find(uniform.name);
                samplers.push_back(
                    {uniform.location, own != overrides.end()
                                           ? own->second
                                           : textures.Sampled(material.GetTexture(uniform.name))});
                break;
            }
            // Uniforms of other types, such as matrices, keep the value they have.
            default:
                break;
        }
    }
    GLint unit = 0;
    for (const auto& [location, texture] : samplers) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(location, unit++);
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace Engine::Gl
