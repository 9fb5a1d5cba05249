#include "rendering/gl/material_binding.h"

namespace Engine::Gl {

void BindMaterial(const Program& program, const Material& material, TextureCache& textures,
                  const std::map<std::string, GLuint, std::less<>>& overrides) {
    GLint unit = 0;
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
                // Sampled first: making a texture's GL object binds it on the active unit.
                const auto own = overrides.find(uniform.name);
                const GLuint texture = own != overrides.end()
                                           ? own->second
                                           : textures.Sampled(material.GetTexture(uniform.name));
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, texture);
                glUniform1i(uniform.location, unit++);
                break;
            }
            default:
                break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace Engine::Gl
