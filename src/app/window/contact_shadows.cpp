/*
 * Darkens the ground with soft black patches whose geometry arrives anew from the caller with each
 * draw. init() must succeed first, with a GL context current: it builds the program and records
 * the vertex layout, and until then draw() returns at once. draw() uploads the mesh, sets the
 * uniforms and issues one indexed call.
 */
#include "app/window/contact_shadows.h"

namespace app::window {

namespace {

// The fade is worked out per vertex and interpolated: at 115 m it is 0.5, so darkness 0.8 at
// strength 0.5 gives alpha 0.2.
const char* kVertex = R"(#version 330 core
// A vertex is its position and, as its fourth number, how dark it is.
layout(location = 0) in vec4 aVertex;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uStrength;
out float vAlpha;
void main() {
    // Fading out from 70 m to 160 m: so far off a patch is a few pixels, and it goes without a pop.
    float fade = 1.0 - smoothstep(70.0, 160.0, distance(aVertex.xyz, uEye));
    vAlpha = aVertex.w * uStrength * fade;
    gl_Position = uViewProjection * vec4(aVertex.xyz, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in float vAlpha;
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, vAlpha); }
)";

}  // namespace

bool ContactShadows::init() {
    program_ = buildProgram("contact shadows", kVertex, kFragment);
    if (!program_) return false;
    viewProjection_ = glGetUniformLocation(program_.get(), "uViewProjection");
    eye_ = glGetUniformLocation(program_.get(), "uEye");
    strength_ = glGetUniformLocation(program_.get(), "uStrength");
    vertexArray_ = makeVertexArray();
    vertices_ = makeBuffer();
    indices_ = makeBuffer();
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    // The vertex array remembers this binding, so draw() can upload indices without binding the
    // buffer again; the GL_ARRAY_BUFFER binding is not remembered and has to be repeated there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
    const GLsizei stride = art::ShadowMesh::kFloatsPerVertex * static_cast<GLsizei>(sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glBindVertexArray(0);
    return true;
}

void ContactShadows::draw(const art::ShadowMesh& shadows, const SceneView& view, float strength) {
    if (!program_ || shadows.empty()) return;
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.vertices.size() * sizeof(float)),
                 shadows.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.indices.size() * sizeof(uint32_t)),
                 shadows.indices.data(), GL_STREAM_DRAW);
    glUseProgram(program_.get());
    engine::Mat4 viewProjection = view.viewProjection();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.data());
    glUniform3f(eye_, view.eye.x, view.eye.y, view.eye.z);
    glUniform1f(strength_, strength);
    // Over the ground they lie on, never fighting it for depth; flat, so seen from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // With a black source this scales what is already drawn by 1 - alpha: 0.2 leaves 80%, and two
    // such patches overlapping leave 64%.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the patches towards the viewer in depth only; their place on screen is
    // unchanged.
    glPolygonOffset(-1.0f, -2.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shadows.indices.size()), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth writes must come back on, since the mask also stops glClear from clearing the depth
    // buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace app::window
