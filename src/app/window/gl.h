#pragma once

// OpenGL 3.3 core, through the entry points the system's libGL exports.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <utility>

namespace app::window {

// One OpenGL object name, deleted with its owner. `Delete` frees one name.
template <void (*Delete)(GLuint)>
class GlName {
  public:
    GlName() = default;
    explicit GlName(GLuint id) : id_(id) {}
    ~GlName() { reset(); }
    GlName(GlName&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
};

namespace gl_delete {
inline void buffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void vertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void texture(GLuint id) {
    glDeleteTextures(1, &id);
}
inline void framebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
inline void program(GLuint id) {
    glDeleteProgram(id);
}
}  // namespace gl_delete

using GlBuffer = GlName<gl_delete::buffer>;
using GlVertexArray = GlName<gl_delete::vertexArray>;
using GlTexture = GlName<gl_delete::texture>;
using GlFramebuffer = GlName<gl_delete::framebuffer>;
using GlProgram = GlName<gl_delete::program>;

GlBuffer makeBuffer();
GlVertexArray makeVertexArray();
GlTexture makeTexture();
GlFramebuffer makeFramebuffer();

// Compiles and links a program; on failure logs one line naming `what` with
// the driver's message and returns an empty program.
GlProgram buildProgram(const char* what, const char* vertexSource, const char* fragmentSource);

// The bound 2D texture is read from its one level with `filter`, and `wrap` at its edges.
void sampleOneLevel(GLint filter, GLint wrap);

// A vertex shader's helper for a pass over the whole target: three vertices, drawn with no buffer
// (glDrawArrays(GL_TRIANGLES, 0, 3)), make one triangle that covers the screen; the corner of
// vertex gl_VertexID in clip space.
inline constexpr const char* kFullScreenCorner =
    "vec2 fullScreenCorner() {\n"
    "    return vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);\n"
    "}\n";

}  // namespace app::window
