/*
 * Finds the GL program for a shader name, loading it from the folder on first request and keeping
 * it for later ones. Both Get overloads build a key and go through Find, which calls Load only for
 * a key it has not met. A failed load is remembered too, as an empty program.
 */
#include "rendering/gl/shader_library.h"

#include <cctype>

#include "engine/log.h"

namespace Engine::Gl {

namespace {
constexpr const char* kPlaceholderVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
uniform mat4 mooble_MatrixMVP;
void main() { gl_Position = mooble_MatrixMVP * vec4(a_Position, 1.0); }
)";
constexpr const char* kPlaceholderFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";
}  // namespace

// The placeholder is compiled at once, so a GL context must already be current, and a failure here
// leaves the constructor as an exception.
ShaderLibrary::ShaderLibrary(std::filesystem::path folder)
    : _folder(std::move(folder)),
      _placeholder(Program::FromSource(kPlaceholderVertex, kPlaceholderFragment, "placeholder.vert",
                                       "placeholder.frag")) {}

std::string ShaderLibrary::FileStem(const std::string& shaderName) {
    std::string stem;
    for (char c : shaderName) {
        // The cast to unsigned char matters: tolower is undefined for negative values, which a
        // plain char can hold.
        if (c == '/' || c == ' ' || c == '-')
            stem += '_';
        else
            stem += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return stem;
}

Program ShaderLibrary::Load(const std::string& shaderName, const std::string& vertexStem) const {
    const std::string stem = FileStem(shaderName);
    const auto fragment = _folder / (stem + ".frag");
    auto vertex = _folder / ((vertexStem.empty() ? stem : vertexStem) + ".vert");
    // Only a derived name falls back: "unlit_texture" without its own .vert tries "unlit.vert". A
    // stem with no underscore yields the same path again, and reading it then throws.
    if (vertexStem.empty() && !std::filesystem::exists(vertex))
        vertex = _folder / (stem.substr(0, stem.find('_')) + ".vert");
    return Program::FromFiles(vertex, fragment);
}

const Program& ShaderLibrary::Find(const std::string& key, const std::string& shaderName,
                                   const std::string& vertexStem) {
    // Id 0 marks a load that failed before.
    if (auto found = _programs.find(key); found != _programs.end())
        return found->second.Id() ? found->second : _placeholder;
    try {
        // Map nodes do not move, so the returned reference survives later insertions.
        return _programs.emplace(key, Load(shaderName, vertexStem)).first->second;
    } catch (const std::exception& error) {
        Debug::LogError("Shader '" + shaderName + "' drawn as a placeholder: " + error.what());
        // Without this entry each draw would read the files and log the error again.
        _programs.emplace(key, Program());
        return _placeholder;
    }
}

const Program& ShaderLibrary::Get(const std::string& shaderName) {
    return Find(shaderName, shaderName, {});
}

const Program& ShaderLibrary::Get(const std::string& shaderName, const std::string& vertexStem) {
    // The newline keeps this key apart from that of the same shader with its derived vertex file.
    return Find(shaderName + "\n" + vertexStem, shaderName, vertexStem);
}

}  // namespace Engine::Gl
