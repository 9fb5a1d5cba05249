#pragma once
// Does the work custom render textures asked for: initialisation (colour times texture), then
// each update, which draws the texture's material over the whole texture into its second target
// while the first is read as "_SelfTexture2D", and swaps the two.
#include "rendering/gl/shader_library.h"
#include "rendering/gl/texture_cache.h"

namespace Engine::Gl {

class CustomTexturePass {
  public:
    CustomTexturePass(ShaderLibrary& shaders, TextureCache& textures)
        : _shaders(shaders), _textures(textures) {}
    ~CustomTexturePass();
    CustomTexturePass(const CustomTexturePass&) = delete;
    CustomTexturePass& operator=(const CustomTexturePass&) = delete;

    // Returns the draw calls made.
    int Run();

  private:
    void DrawQuad();

    ShaderLibrary& _shaders;
    TextureCache& _textures;
    GLuint _vertexArray = 0;
    GLuint _buffer = 0;
};

}  // namespace Engine::Gl
