// Shader compilation with the driver's log kept, so a broken shader names
// itself instead of drawing black.
#include "engine/render/GlProgram.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace engine::render {
namespace {

// Builds a GLSL program from two sources and sets its uniforms by name. Build compiles both stages
// through Compile, links them and, on failure, passes the driver's log up as text. Once linked,
// Location remembers uniform locations for the Set overloads. Those write to whichever program is
// in use, so Use must come before Set.
std::string Log(GLuint obj, bool program) {
    GLint len = 0;
    if (program)
        glGetProgramiv(obj, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(obj, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so an empty log still reads as an empty string.
    std::vector<char> buf(static_cast<std::size_t>(std::max(len, 1)));
    if (program)
        glGetProgramInfoLog(obj, len, nullptr, buf.data());
    else
        glGetShaderInfoLog(obj, len, nullptr, buf.data());
    return std::string(buf.data());
}

GLuint Compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log must be fetched before the shader is deleted.
        if (error)
            *error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                     Log(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &why);
    // Skipped when the vertex stage failed, so `why` keeps that stage's log.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, &why) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (error) *error = std::string(name) + " " + why;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = std::string(name) + " link: " + Log(id_, true);
        glDeleteProgram(id_);
        // Zeroed so the destructor doesn't delete the program a second time.
        id_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, uniform);
    // A location of -1, for a name the linker dropped or never saw, is cached too; GL silently
    // ignores writes to it.
    locations_.emplace(uniform, loc);
    return loc;
}

void GlProgram::Set(const char* uniform, const glm::vec2& v) {
    glUniform2fv(Location(uniform), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* uniform, const glm::vec3& v) {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* uniform, const glm::vec4& v) {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* uniform, const glm::mat4& v) {
    // GLM stores matrices by column as GL expects, hence no transpose.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace engine::render
