#include "app/window/sky.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace app::window {

namespace {

const char* kSkyVertex = R"(#version 330 core
out vec2 vScreen;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vScreen = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vScreen;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;
uniform int uStyle[2];
uniform vec3 uTint[2];
uniform float uBlend;
uniform float uRotation;
uniform float uExposure;
uniform float uTime;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float clouds(vec2 p) {
    return 0.55 * noise(p) + 0.3 * noise(p * 2.1 + 3.7) + 0.15 * noise(p * 4.3 + 9.1);
}

vec3 layer(int style, vec3 dir) {
    float h = dir.y;
    // Cloud and star coordinates on a dome above the camera, turned with the sky.
    vec2 dome = dir.xz / max(h + 0.25, 0.05);
    vec3 sun = normalize(vec3(cos(uRotation + 0.6), 0.45, sin(uRotation + 0.6)));
    vec2 turned = mat2(cos(uRotation), -sin(uRotation), sin(uRotation), cos(uRotation)) * dome;
    if (style == 0) {
        vec3 horizon = vec3(0.78, 0.86, 0.95), zenith = vec3(0.22, 0.45, 0.85);
        vec3 c = mix(horizon, zenith, pow(clamp(h, 0.0, 1.0), 0.6));
        float glow = max(dot(dir, sun), 0.0);
        c += vec3(1.0, 0.9, 0.7) * (pow(glow, 600.0) * 2.0 + pow(glow, 12.0) * 0.25);
        float cl = smoothstep(0.55, 0.8, clouds(turned * 1.2 + vec2(uTime * 0.01, 0.0)));
        c = mix(c, vec3(1.0), cl * 0.7 * smoothstep(0.0, 0.15, h));
        return h < 0.0 ? mix(horizon, vec3(0.45, 0.47, 0.5), clamp(-h * 4.0, 0.0, 1.0)) : c;
    }
    if (style == 1) {
        vec3 c = mix(vec3(0.55, 0.58, 0.62), vec3(0.36, 0.39, 0.44), clamp(h, 0.0, 1.0));
        float cl = clouds(turned * 1.6 + vec2(uTime * 0.03, 0.0));
        c *= 0.8 + 0.35 * cl;
        return h < 0.0 ? mix(vec3(0.5, 0.52, 0.55), vec3(0.3), clamp(-h * 4.0, 0.0, 1.0)) : c;
    }
    vec3 c = mix(vec3(0.06, 0.08, 0.16), vec3(0.01, 0.015, 0.05), pow(clamp(h, 0.0, 1.0), 0.5));
    vec2 cell = floor(turned * 60.0);
    float star = step(0.996, hash(cell)) * smoothstep(0.0, 0.2, h);
    c += vec3(star * (0.6 + 0.4 * hash(cell + 1.3)));
    vec3 moon = normalize(vec3(-sun.x, 0.55, -sun.z));
    c += vec3(0.9, 0.9, 0.8) * smoothstep(0.9992, 0.9996, dot(dir, moon));
    return h < 0.0 ? vec3(0.03, 0.035, 0.06) : c;
}

void main() {
    vec3 dir = normalize(uForward + vScreen.x * uTanHalf.x * uRight + vScreen.y * uTanHalf.y * uUp);
    vec3 a = layer(uStyle[0], dir) * uTint[0] * 2.0;
    vec3 b = layer(uStyle[1], dir) * uTint[1] * 2.0;
    fragColor = vec4(min(mix(a, b, clamp(uBlend, 0.0, 1.0)) * uExposure, vec3(1.0)), 1.0);
}
)";

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

SkyStyle skyStyleFor(const std::string& textureName) {
    std::string n = lower(textureName);
    if (n.find("night") != std::string::npos || n.find("star") != std::string::npos) return SkyStyle::Night;
    for (const char* w : {"rain", "storm", "cloud", "overcast", "fog"})
        if (n.find(w) != std::string::npos) return SkyStyle::Overcast;
    return SkyStyle::Clear;
}

SkyLook skyLook(const engine::Material& m) {
    SkyLook look;
    look.first = skyStyleFor(m.getTexture("_Tex"));
    look.second = m.hasProperty("_Tex2") ? skyStyleFor(m.getTexture("_Tex2")) : look.first;
    if (m.hasProperty("_Tint")) look.firstTint = m.getColor("_Tint");
    look.secondTint = m.hasProperty("_Tint2") ? m.getColor("_Tint2") : look.firstTint;
    if (m.hasProperty("_BlendCubemaps"))
        look.blend = m.getFloat("_BlendCubemaps");
    else if (m.hasProperty("_Blend"))
        look.blend = m.getFloat("_Blend");
    look.blend = std::clamp(look.blend, 0.0f, 1.0f);
    look.rotationDegrees = m.getFloat("_Rotation");
    if (m.hasProperty("_Exposure")) look.exposure = std::max(0.0f, m.getFloat("_Exposure"));
    return look;
}

bool SkyRenderer::init() {
    program_ = buildProgram("sky", kSkyVertex, kSkyFragment);
    empty_ = makeVertexArray();
    return static_cast<bool>(program_);
}

void SkyRenderer::draw(const SceneView& view, const SkyLook& look, float timeSeconds) {
    using engine::Vec3;
    GLuint p = program_.get();
    glUseProgram(p);
    auto vec3 = [&](const char* name, const Vec3& v) {
        glUniform3f(glGetUniformLocation(p, name), v.x, v.y, v.z);
    };
    vec3("uRight", view.rotation * Vec3{1, 0, 0});
    vec3("uUp", view.rotation * Vec3{0, 1, 0});
    vec3("uForward", view.rotation * Vec3{0, 0, 1});
    float tanY = std::tan(view.fieldOfView * engine::kDegToRad * 0.5f);
    glUniform2f(glGetUniformLocation(p, "uTanHalf"), tanY * view.aspect, tanY);
    GLint styles[2] = {static_cast<GLint>(look.first), static_cast<GLint>(look.second)};
    glUniform1iv(glGetUniformLocation(p, "uStyle"), 2, styles);
    GLfloat tints[6] = {look.firstTint.r,  look.firstTint.g,  look.firstTint.b,
                        look.secondTint.r, look.secondTint.g, look.secondTint.b};
    glUniform3fv(glGetUniformLocation(p, "uTint"), 2, tints);
    glUniform1f(glGetUniformLocation(p, "uBlend"), look.blend);
    // The material turns the sky clockwise seen from above, as the world's Y axis turns.
    glUniform1f(glGetUniformLocation(p, "uRotation"), -look.rotationDegrees * engine::kDegToRad);
    glUniform1f(glGetUniformLocation(p, "uExposure"), look.exposure);
    glUniform1f(glGetUniformLocation(p, "uTime"), timeSeconds);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(empty_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace app::window
