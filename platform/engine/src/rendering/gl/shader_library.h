#pragma once
// The GL programs of the engine's shaders, read from a folder of GLSL ES 3.00 files. A shader
// named "Unlit/Texture" is unlit_texture.frag with unlit_texture.vert, or, when there is none,
// the vertex shader of its family (unlit.vert). A shader whose files are missing or do not
// compile draws as a magenta placeholder; the error is logged once.
#include <filesystem>
#include <map>
#include <string>

#include "rendering/gl/program.h"

namespace Engine::Gl {

class ShaderLibrary {
  public:
    explicit ShaderLibrary(std::filesystem::path folder);

    const Program& Get(const std::string& shaderName);
    // With the vertex shader `<vertexStem>.vert` whatever the name says (passes that draw their
    // own geometry, such as a full-texture quad).
    const Program& Get(const std::string& shaderName, const std::string& vertexStem);
    const Program& Placeholder() const noexcept { return _placeholder; }

    // "Unlit/Texture" -> "unlit_texture".
    static std::string FileStem(const std::string& shaderName);

  private:
    Program Load(const std::string& shaderName, const std::string& vertexStem) const;
    const Program& Find(const std::string& key, const std::string& shaderName, const std::string& vertexStem);

    std::filesystem::path _folder;
    Program _placeholder;
    std::map<std::string, Program, std::less<>> _programs;
};

}  // namespace Engine::Gl
