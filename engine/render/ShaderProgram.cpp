/*
 * Turns a pair of stage sources into a linked program, from the cache's binary if it yields one,
 * otherwise by compiling, linking and storing the result. The text in `sources` also serves as the
 * flag for a cache in use: it stays empty without one, and the later cache steps test it.
 */
#include "engine/render/ShaderProgram.h"

#include <fmt/format.h>

#include "engine/render/Gl.h"
#include "engine/render/ProgramBinaryCache.h"

namespace engine {
namespace {

// GLSL wants #version ahead of everything else, so this goes first. ES fragment stages have no
// default precision for float or sampler2DShadow, hence the two extra lines.
std::string Header() {
    if (kDesktopGl) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

// GL's length counts the closing null, which the loop trims along with trailing newlines. At least
// one character is kept so the buffer is valid when there is no log.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data()) : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns 0 on failure with the shader already deleted; otherwise the caller must delete it.
GLuint Compile(GLenum stage, const std::string& header, std::string_view source, std::string* error) {
    const std::string text = header + std::string(source);
    const char* p = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &p, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error) *error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Create(std::string_view name, std::string_view vertex,
                                                     std::string_view fragment, ProgramBinaryCache* cache,
                                                     std::string* error) {
    const std::string header = Header();
    std::string sources;
    if (cache && cache->enabled()) {
        sources = fmt::format("{}{}\n//\n{}{}", header, vertex, header, fragment);
        // A result of 0 falls through to compiling; any other id now belongs to the ShaderProgram.
        if (const GLuint kept = cache->Load(name, sources)) return std::unique_ptr<ShaderProgram>(new ShaderProgram(kept));
    }
    std::string why;
    const GLuint vs = Compile(GL_VERTEX_SHADER, header, vertex, &why);
    if (!vs) {
        if (error) *error = fmt::format("shader '{}': vertex stage: {}", name, why);
        return nullptr;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragment, &why);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = fmt::format("shader '{}': fragment stage: {}", name, why);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
#ifndef __EMSCRIPTEN__
    // The hint only counts if set before linking. WebGL lacks this call.
    if (!sources.empty()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are merely marked here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = fmt::format("shader '{}': link: {}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return nullptr;
    }
    // Non-empty `sources` implies `cache` is not null.
    if (!sources.empty()) cache->Store(name, sources, program);
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(id); }

void ShaderProgram::Use() const { glUseProgram(id); }

// Locations are fixed once linked, so each name asks GL once; a -1 is remembered too.
int ShaderProgram::Uniform(const char* name) const {
    auto it = uniforms.find(std::string_view(name));
    if (it != uniforms.end()) return it->second;
    const int location = glGetUniformLocation(id, name);
    uniforms.emplace(name, location);
    return location;
}

}  // namespace engine
