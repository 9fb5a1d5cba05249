#pragma once
// A linked GLSL ES 3.00 program and its active uniforms by name.
#include <filesystem>
#include <string>
#include <vector>

#include "rendering/gl/gl.h"

namespace Engine::Gl {

struct Uniform {
    std::string name;
    GLenum type;
    GLint location;
};

class Program {
  public:
    // Throws System::Exception whose message names the file and line of each compile error, or
    // the two files when linking fails.
    static Program FromFiles(const std::filesystem::path& vertex, const std::filesystem::path& fragment);
    static Program FromSource(const std::string& vertex, const std::string& fragment,
                              const std::string& vertexName, const std::string& fragmentName);

    // None: Id() is 0.
    Program() = default;
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;
    ~Program();

    GLuint Id() const noexcept { return _id; }
    const std::vector<Uniform>& Uniforms() const noexcept { return _uniforms; }
    // -1 when the program has no such active uniform.
    GLint Location(const std::string& name) const;

  private:
    explicit Program(GLuint id);
    GLuint _id = 0;
    std::vector<Uniform> _uniforms;
};

}  // namespace Engine::Gl
