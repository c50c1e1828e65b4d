#include "app/window/sky.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace app::window {

namespace {

const char* kSkyVertex = R"(
out vec2 vScreen;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vScreen = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vScreen;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;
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

// The three looks, each on its own: a program carries only the looks its sky uses.
vec2 turnedDome(vec3 dir) {
    // Cloud and star coordinates on a dome above the camera, turned with the sky.
    vec2 dome = dir.xz / max(dir.y + 0.25, 0.05);
    return mat2(cos(uRotation), -sin(uRotation), sin(uRotation), cos(uRotation)) * dome;
}
vec3 sunDirection() { return normalize(vec3(cos(uRotation + 0.6), 0.45, sin(uRotation + 0.6))); }

vec3 clearLayer(vec3 dir) {
    float h = dir.y;
    vec3 horizon = vec3(0.78, 0.86, 0.95), zenith = vec3(0.22, 0.45, 0.85);
    vec3 c = mix(horizon, zenith, pow(clamp(h, 0.0, 1.0), 0.6));
    float glow = max(dot(dir, sunDirection()), 0.0);
    c += vec3(1.0, 0.9, 0.7) * (pow(glow, 600.0) * 2.0 + pow(glow, 12.0) * 0.25);
    float cl = smoothstep(0.55, 0.8, clouds(turnedDome(dir) * 1.2 + vec2(uTime * 0.01, 0.0)));
    c = mix(c, vec3(1.0), cl * 0.7 * smoothstep(0.0, 0.15, h));
    return h < 0.0 ? mix(horizon, vec3(0.45, 0.47, 0.5), clamp(-h * 4.0, 0.0, 1.0)) : c;
}

vec3 overcastLayer(vec3 dir) {
    float h = dir.y;
    vec3 c = mix(vec3(0.55, 0.58, 0.62), vec3(0.36, 0.39, 0.44), clamp(h, 0.0, 1.0));
    float cl = clouds(turnedDome(dir) * 1.6 + vec2(uTime * 0.03, 0.0));
    c *= 0.8 + 0.35 * cl;
    return h < 0.0 ? mix(vec3(0.5, 0.52, 0.55), vec3(0.3), clamp(-h * 4.0, 0.0, 1.0)) : c;
}

vec3 nightLayer(vec3 dir) {
    float h = dir.y;
    vec3 c = mix(vec3(0.06, 0.08, 0.16), vec3(0.01, 0.015, 0.05), pow(clamp(h, 0.0, 1.0), 0.5));
    vec2 cell = floor(turnedDome(dir) * 60.0);
    float star = step(0.996, hash(cell)) * smoothstep(0.0, 0.2, h);
    c += vec3(star * (0.6 + 0.4 * hash(cell + 1.3)));
    vec3 sun = sunDirection();
    vec3 moon = normalize(vec3(-sun.x, 0.55, -sun.z));
    c += vec3(0.9, 0.9, 0.8) * smoothstep(0.9992, 0.9996, dot(dir, moon));
    return h < 0.0 ? vec3(0.03, 0.035, 0.06) : c;
}

vec3 layer(int style, vec3 dir) {
    if (style == 0) return clearLayer(dir);
    if (style == 1) return overcastLayer(dir);
    return nightLayer(dir);
}

void main() {
    vec3 dir = normalize(uForward + vScreen.x * uTanHalf.x * uRight + vScreen.y * uTanHalf.y * uUp);
    vec3 a = layer(STYLE_A, dir) * uTint[0] * 2.0;
#if BLENDED
    vec3 b = layer(STYLE_B, dir) * uTint[1] * 2.0;
    a = mix(a, b, clamp(uBlend, 0.0, 1.0));
#endif
    fragColor = vec4(min(a * uExposure, vec3(1.0)), 1.0);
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

GLuint SkyRenderer::program(int first, int second, bool blended) {
    // The software rasteriser runs every branch for every pixel: each sky's looks are built in.
    int key = first * 16 + second * 4 + (blended ? 1 : 0);
    if (auto it = programs_.find(key); it != programs_.end()) return it->second.get();
    std::string head = "#version 330 core\n#define STYLE_A " + std::to_string(first) + "\n#define STYLE_B " +
                       std::to_string(second) + "\n#define BLENDED " + std::to_string(blended ? 1 : 0) + "\n";
    GlProgram built = buildProgram("sky", (head + kSkyVertex).c_str(), (head + kSkyFragment).c_str());
    GLuint id = built.get();
    // A variant that does not build is remembered as such (0) and the sky is left out.
    programs_.emplace(key, std::move(built));
    return id;
}

bool SkyRenderer::init() {
    empty_ = makeVertexArray();
    return program(0, 0, false) != 0;
}

void SkyRenderer::draw(const SceneView& view, const SkyLook& look, float timeSeconds) {
    using engine::Vec3;
    // A layer blended all the way in, or not at all, is the only one drawn.
    int first = static_cast<int>(look.first), second = static_cast<int>(look.second);
    bool blended = look.blend > 0 && look.blend < 1 && first != second;
    GLuint p = look.blend >= 1 ? program(second, second, false) : program(first, second, blended);
    if (!p) return;
    glUseProgram(p);
    auto vec3 = [&](const char* name, const Vec3& v) {
        glUniform3f(glGetUniformLocation(p, name), v.x, v.y, v.z);
    };
    vec3("uRight", view.rotation * Vec3{1, 0, 0});
    vec3("uUp", view.rotation * Vec3{0, 1, 0});
    vec3("uForward", view.rotation * Vec3{0, 0, 1});
    float tanY = std::tan(view.fieldOfView * engine::kDegToRad * 0.5f);
    glUniform2f(glGetUniformLocation(p, "uTanHalf"), tanY * view.aspect, tanY);
    const engine::Color& a = look.blend >= 1 ? look.secondTint : look.firstTint;
    GLfloat tints[6] = {a.r, a.g, a.b, look.secondTint.r, look.secondTint.g, look.secondTint.b};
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
