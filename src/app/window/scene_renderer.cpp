#include "app/window/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/window/shape_mesh.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"

namespace app::window {

namespace {

using engine::ShapeKind;
using engine::Vec3;

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec3 vLocal;
out float vDepth;
out vec4 vLightSpace;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 eye = uView * world;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vLocal = aPosition;
    vDepth = -eye.z;
    vLightSpace = uLightViewProjection * world;
    gl_Position = uProjection * eye;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vLocal;
in float vDepth;
in vec4 vLightSpace;
uniform vec4 uColor;
uniform vec3 uSize;
uniform int uRoad;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

float sunShadow(vec3 n) {
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, -uSunDirection), 0.0));
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * 0.5 * uShadowTexel, p.z - bias));
    return lit * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 base = uColor.rgb;
    if (uRoad == 1) {
        // Lane paint in metres along the strip: a dashed centre line and two edge lines.
        float across = vLocal.x * uSize.x;
        float along = vLocal.z * uSize.z;
        float edge = 0.5 * uSize.x - 0.35;
        if (abs(across) < 0.09 && fract(along / 6.0) < 0.5) base = vec3(0.95, 0.82, 0.25);
        else if (uSize.x > 2.0 && abs(abs(across) - edge) < 0.08) base = vec3(0.9);
    }
    float diffuse = max(dot(n, -uSunDirection), 0.0);
    float shadow = (uShadows == 1 && diffuse > 0.0) ? sunShadow(n) : 1.0;
    vec3 lit = base * (uAmbient + uSunColor * diffuse * shadow);
    float visible = 1.0;
    if (uFogMode == 1) visible = clamp((uFogEnd - vDepth) / (uFogEnd - uFogStart), 0.0, 1.0);
    else if (uFogMode == 2) visible = exp(-uFogDensity * vDepth);
    else if (uFogMode == 3) { float d = uFogDensity * vDepth; visible = exp(-d * d); }
    fragColor = vec4(mix(uFogColor, min(lit, vec3(1.0)), visible), uColor.a);
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

GLint uniform(const GlProgram& p, const char* name) {
    return glGetUniformLocation(p.get(), name);
}

void setMatrix(const GlProgram& p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(uniform(p, name), 1, GL_FALSE, m.data());
}

void setVec3(const GlProgram& p, const char* name, const Vec3& v) {
    glUniform3f(uniform(p, name), v.x, v.y, v.z);
}

bool closedShape(ShapeKind k) {
    return k != ShapeKind::Plane && k != ShapeKind::RoadStrip;
}

}  // namespace

bool SceneRenderer::init() {
    lit_ = buildProgram("scene", kLitVertex, kLitFragment);
    depth_ = buildProgram("shadow", kDepthVertex, kDepthFragment);
    return lit_ && depth_;
}

const SceneRenderer::GpuMesh& SceneRenderer::mesh(ShapeKind kind, float heightOverWidth, bool far) {
    // Capsules are built per proportion, rounded to a tenth; the rest once.
    int ratioKey = kind == ShapeKind::Capsule
                       ? static_cast<int>(std::lround(std::clamp(heightOverWidth, 1.0f, 20.0f) * 10))
                       : 0;
    int key = static_cast<int>(kind) * 1000 + ratioKey + (far ? 100000 : 0);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return *it->second;
    MeshData data =
        buildShapeMesh(kind, static_cast<float>(ratioKey) / 10.0f, far ? MeshDetail::Far : MeshDetail::Near);
    auto m = std::make_unique<GpuMesh>();
    m->vertexArray = makeVertexArray();
    m->vertices = makeBuffer();
    m->indices = makeBuffer();
    m->indexCount = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(m->vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, m->vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return *meshes_.emplace(key, std::move(m)).first->second;
}

void SceneRenderer::gather(const SceneView& view) {
    opaque_.clear();
    transparent_.clear();
    Frustum frustum(view.viewProjection());
    engine::SceneManager::forEachObject([&](engine::GameObject& o) {
        if (o.shape.kind == ShapeKind::None || !o.activeInHierarchy()) return true;
        const engine::Transform& t = o.transform();
        Vec3 s = t.lossyScale();
        Vec3 size{o.shape.size.x * s.x, o.shape.size.y * s.y, o.shape.size.z * s.z};
        if (o.shape.kind == ShapeKind::Plane || o.shape.kind == ShapeKind::RoadStrip) size.y = 1;
        Vec3 centre = t.position();
        float radius = 0.5f * Vec3{size.x, o.shape.kind == ShapeKind::Plane ? 0 : size.y, size.z}.length();
        if (!frustum.containsSphere(centre, radius)) return true;
        if (size.x == 0 || size.y == 0 || size.z == 0) return true;
        engine::Quat r = t.rotation();
        float widest = std::max(std::fabs(size.x), std::fabs(size.z));
        float distance = Vec3::distance(centre, view.eye);
        // Far once the shape spans less than about a twentieth of the view's height.
        bool far = radius < distance * 0.04f;
        Item item{&mesh(o.shape.kind, widest > 0 ? std::fabs(size.y) / widest : 1, far),
                  Mat4::pose(centre, r, size),
                  Mat4::rotation(r) * Mat4::scale({1 / size.x, 1 / size.y, 1 / size.z}),
                  o.shape.color,
                  size,
                  o.shape.kind == ShapeKind::RoadStrip,
                  closedShape(o.shape.kind),
                  distance};
        (o.shape.color.a < 0.999f ? transparent_ : opaque_).push_back(item);
        return true;
    });
    // Far ones first for blending; near ones first for the depth test to save shading.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
}

void SceneRenderer::ensureShadowMap(int size) {
    if (size == shadowSize_ && shadowMap_) return;
    shadowSize_ = size;
    shadowMap_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadowFramebuffer_ = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::drawShadowMap(const SceneView& view, const SceneLighting& lighting,
                                  const QualityProfile& quality, Mat4& lightViewProjection) {
    ensureShadowMap(quality.shadowMapSize);
    float reach = std::min(quality.shadowDistance, view.farPlane);
    Vec3 forward = view.rotation * Vec3{0, 0, 1};
    Vec3 focus = view.eye + forward * (reach * 0.5f);
    float radius = reach * 0.6f;
    engine::Quat lightRotation = engine::Quat::lookRotation(
        lighting.sunDirection, std::fabs(lighting.sunDirection.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0});
    // Snapped to whole texels in the light's view, so the shadow edges hold still as the camera moves.
    Mat4 lightView = Mat4::view({0, 0, 0}, lightRotation);
    Vec3 focusInLight = lightView.transformPoint(focus);
    float texel = 2 * radius / static_cast<float>(quality.shadowMapSize);
    focusInLight.x = std::floor(focusInLight.x / texel) * texel;
    focusInLight.y = std::floor(focusInLight.y / texel) * texel;
    Mat4 projection = Mat4::orthographic(focusInLight.x - radius, focusInLight.x + radius,
                                         focusInLight.y - radius, focusInLight.y + radius,
                                         -focusInLight.z - radius * 4, -focusInLight.z + radius * 4);
    lightViewProjection = projection * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
    glViewport(0, 0, quality.shadowMapSize, quality.shadowMapSize);
    // Depth is only written while the depth test is on.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth_.get());
    setMatrix(depth_, "uLightViewProjection", lightViewProjection);
    Frustum lightFrustum(lightViewProjection);
    for (const Item& item : opaque_) {
        Vec3 c{item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3)};
        if (!lightFrustum.containsSphere(c, 0.5f * item.size.length())) continue;
        setMatrix(depth_, "uModel", item.model);
        glBindVertexArray(item.mesh->vertexArray.get());
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::draw(const SceneView& view, const SceneLighting& lighting,
                         const QualityProfile& quality) {
    gather(view);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    bool shadows = quality.shadows && lighting.sun && lighting.sunShadows && !opaque_.empty();
    Mat4 lightViewProjection;
    if (shadows) {
        drawShadowMap(view, lighting, quality, lightViewProjection);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // The view mirrors Z, so faces wound counter-clockwise in the world appear clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(lit_.get());
    setMatrix(lit_, "uView", view.view);
    setMatrix(lit_, "uProjection", view.projection);
    setMatrix(lit_, "uLightViewProjection", lightViewProjection);
    setVec3(lit_, "uSunDirection", lighting.sunDirection);
    setVec3(lit_, "uSunColor", lighting.sun ? lighting.sunColor : Vec3{});
    setVec3(lit_, "uAmbient", lighting.ambient);
    glUniform1i(uniform(lit_, "uFogMode"), lighting.fogMode);
    setVec3(lit_, "uFogColor", lighting.fogColor);
    glUniform1f(uniform(lit_, "uFogDensity"), lighting.fogDensity);
    glUniform1f(uniform(lit_, "uFogStart"), lighting.fogStart);
    glUniform1f(uniform(lit_, "uFogEnd"), lighting.fogEnd);
    glUniform1i(uniform(lit_, "uShadows"), shadows ? 1 : 0);
    glUniform1i(uniform(lit_, "uShadowMap"), 0);
    glUniform1f(uniform(lit_, "uShadowTexel"),
                shadows ? 1.0f / static_cast<float>(quality.shadowMapSize) : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_.get() : 0);

    GLint colorAt = uniform(lit_, "uColor"), sizeAt = uniform(lit_, "uSize"), roadAt = uniform(lit_, "uRoad");
    GLint modelAt = uniform(lit_, "uModel"), normalAt = uniform(lit_, "uNormalMatrix");
    auto drawItem = [&](const Item& item) {
        if (item.closed)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, item.model.data());
        glUniformMatrix4fv(normalAt, 1, GL_FALSE, item.normal.data());
        glUniform4f(colorAt, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform3f(sizeAt, item.size.x, item.size.y, item.size.z);
        glUniform1i(roadAt, item.road ? 1 : 0);
        glBindVertexArray(item.mesh->vertexArray.get());
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    };
    for (const Item& item : opaque_) drawItem(item);
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& item : transparent_) drawItem(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    drawn_ = static_cast<int>(opaque_.size() + transparent_.size());
}

}  // namespace app::window
