/*
 * Creates OpenGL objects behind owning handles and turns shader source into linked programs. The
 * make functions ask GL for one name and hand it to a handle that deletes it later. buildProgram
 * compiles both stages, links them and gives back an empty handle at the first step that fails,
 * after logging the driver's message. A GL context must be current for all of this, and again when
 * a filled handle is destroyed.
 */
#include "app/window/gl.h"

#include <vector>

#include "engine/log.h"

namespace app::window {

GlBuffer makeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return GlBuffer(id);
}

GlVertexArray makeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return GlVertexArray(id);
}

GlTexture makeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return GlTexture(id);
}

GlFramebuffer makeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return GlFramebuffer(id);
}

void sampleOneLevel(GLint filter, GLint wrap) {
    // A new texture expects a whole mipmap chain; capping it at level 0 makes a single uploaded
    // level complete. The same filter serves both directions, so it must be GL_NEAREST or
    // GL_LINEAR: magnification takes no mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

namespace {
// A shader object lives only while its program is linked.
class GlShader {
  public:
    explicit GlShader(GLenum kind) : id_(glCreateShader(kind)) {}
    ~GlShader() { glDeleteShader(id_); }
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    GLuint get() const { return id_; }

  private:
    GLuint id_;
};

std::string infoLog(GLuint id, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing zero in the length. With no log the length is 0, and the one zeroed
    // char here still gives a terminated, empty string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
    program ? glGetProgramInfoLog(id, length, nullptr, text.data())
            : glGetShaderInfoLog(id, length, nullptr, text.data());
    std::string s(text.data());
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

bool compile(const GlShader& shader, const char* source) {
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    GLint ok = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE;
}
}  // namespace

GlProgram buildProgram(const char* what, const char* vertexSource, const char* fragmentSource) {
    GlShader vs(GL_VERTEX_SHADER), fs(GL_FRAGMENT_SHADER);
    if (!compile(vs, vertexSource)) {
        engine::Log::error(std::string("Drawing: the ") + what +
                           " vertex shader does not compile: " + infoLog(vs.get(), false));
        return {};
    }
    if (!compile(fs, fragmentSource)) {
        engine::Log::error(std::string("Drawing: the ") + what +
                           " fragment shader does not compile: " + infoLog(fs.get(), false));
        return {};
    }
    GlProgram program(glCreateProgram());
    // The shaders stay attached, so their destructors only mark them for deletion and GL frees
    // them along with the program.
    glAttachShader(program.get(), vs.get());
    glAttachShader(program.get(), fs.get());
    glLinkProgram(program.get());
    GLint ok = 0;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        engine::Log::error(std::string("Drawing: the ") + what +
                           " shaders do not link: " + infoLog(program.get(), true));
        return {};
    }
    return program;
}

}  // namespace app::window
