// A linked GLSL program with its uniform locations looked up once.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

namespace engine::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure `error` carries the driver's log with the program's name.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string* error);
    void Use() const { glUseProgram(id_); }
    GLint Location(const char* uniform);

    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, const glm::vec2& v);
    void Set(const char* uniform, const glm::vec3& v);
    void Set(const char* uniform, const glm::vec4& v);
    void Set(const char* uniform, const glm::mat4& v);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::render
