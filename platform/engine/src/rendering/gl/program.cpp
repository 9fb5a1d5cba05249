/*
 * Turns GLSL source into a linked GL program that a move-only object owns. FromFiles reads both
 * files and hands their text to FromSource, which compiles each stage, links them and records the
 * active uniforms that Location later searches. Driver logs pass through NameLines on the way into
 * an exception, so a compile error points at a file and line. A GL context has to be current for
 * everything here that makes or deletes GL objects.
 */
#include "rendering/gl/program.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/exceptions.h"

namespace Engine::Gl {

namespace {
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw System::Exception("Cannot read the shader file " + path.string() + ".");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drivers report "0:12(5): error: …" (Mesa) or "ERROR: 0:12: …"; each becomes "<file>:12: …".
std::string NameLine(std::string_view line, const std::string& file) {
    // For "0:12(5): error: bad" colon is 1 and end is 4, the "(", so the line number is "12" and
    // the text after the next ": " is "error: bad". For "ERROR: 0:12: bad" the prefix goes first
    // and end is the second colon, which leaves "bad".
    std::string_view rest = line;
    if (rest.starts_with("ERROR: ")) rest.remove_prefix(7);
    const auto colon = rest.find(':');
    const auto end = rest.find_first_of("(:", colon + 1);
    const auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // The npos tests come first because substr would throw on such a position. A line without the
    // two numbers, such as a summary, keeps its whole text behind the file name.
    if (colon == std::string_view::npos || end == std::string_view::npos || !digits(rest.substr(0, colon)) ||
        !digits(rest.substr(colon + 1, end - colon - 1)))
        return file + ": " + std::string(line);
    const auto message = rest.find(": ", end);
    const std::string_view text =
        message == std::string_view::npos ? rest.substr(end) : rest.substr(message + 2);
    return file + ":" + std::string(rest.substr(colon + 1, end - colon - 1)) + ": " + std::string(text);
}

std::string NameLines(const std::string& log, const std::string& file) {
    std::istringstream lines(log);
    std::string line, named;
    while (std::getline(lines, line))
        if (!line.empty()) named += NameLine(line, file) + "\n";
    return named;
}

GLuint Compile(GLenum kind, const std::string& source, const std::string& file) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that a driver reporting no log still leaves a valid buffer. The
    // reported length counts the terminating NUL, which is why the log is passed on through
    // c_str() and ends there.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    // A shader id is a bare number with no owner, so it has to be deleted before the throw.
    glDeleteShader(shader);
    throw System::Exception("Shader compile error:\n" + NameLines(log.c_str(), file));
}
}  // namespace

Program Program::FromFiles(const std::filesystem::path& vertex, const std::filesystem::path& fragment) {
    // The fragment file is the shader's own; a missing one is the error to name.
    const std::string fragmentText = ReadText(fragment);
    return FromSource(ReadText(vertex), fragmentText, vertex.string(), fragment.string());
}

Program Program::FromSource(const std::string& vertex, const std::string& fragment,
                            const std::string& vertexName, const std::string& fragmentName) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, vertexName);
    GLuint fs = 0;
    // The vertex shader has no owner yet, so a failing fragment stage must delete it here.
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragment, fragmentName);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    // From here the object owns the id, and the link error below frees the program through its
    // destructor.
    Program program(glCreateProgram());
    glAttachShader(program._id, vs);
    glAttachShader(program._id, fs);
    glLinkProgram(program._id);
    // Deleting an attached shader only marks it; GL keeps it until the program itself goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program._id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program._id, sizeof log, nullptr, log);
        throw System::Exception("Shader link error (" + vertexName + ", " + fragmentName + "): " + log);
    }
    GLint count = 0;
    glGetProgramiv(program._id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program._id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        // Names are kept as GL reports them, so an array appears as "name[0]" and Location finds
        // it only under that spelling.
        program._uniforms.push_back({name, type, glGetUniformLocation(program._id, name)});
    }
    return program;
}

Program::Program(GLuint id) : _id(id) {}

// The source is left with id 0, so its destructor does not delete the program that moved here.
Program::Program(Program&& other) noexcept
    : _id(std::exchange(other._id, 0)), _uniforms(std::move(other._uniforms)) {}

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        if (_id) glDeleteProgram(_id);
        _id = std::exchange(other._id, 0);
        _uniforms = std::move(other._uniforms);
    }
    return *this;
}

Program::~Program() {
    if (_id) glDeleteProgram(_id);
}

GLint Program::Location(const std::string& name) const {
    for (const auto& u : _uniforms)
        if (u.name == name) return u.location;
    return -1;
}

}  // namespace Engine::Gl
