/*
 * Turns a sky material into a procedural look and draws it in two passes: prepare shades a small
 * offscreen image, and draw stretches that image over the bound target at the far depth. init
 * comes first, as it makes the cloud texture, the vertex array and the programs the other two use.
 * Each prepare allows one draw, through the prepared_ flag. Programs are cached by the styles
 * built into them, and an id of 0 stands for one that did not build.
 */
#include "app/window/sky.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace app::window {

namespace {

// Depth equals w, so the triangle lands at depth 1.0, the far plane. In draw, under GL_LEQUAL, it
// then passes only where the depth buffer still holds a cleared 1.0.
const char* kSkyVertex = R"(
out vec2 vScreen;
void main() {
    vec2 p = fullScreenCorner();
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
uniform mat2 uDomeTurn;
uniform vec3 uSunDirection;
uniform float uExposure;
uniform float uTime;
out vec4 fragColor;

uniform sampler2D uClouds;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
// Three octaves of noise, baked once into a tiling texture: one lookup a pixel.
float clouds(vec2 p) { return texture(uClouds, p * (1.0 / CLOUD_PERIOD)).r; }

// The three looks, each on its own: a program carries only the looks its sky uses.
// Cloud and star coordinates on a dome above the camera, turned with the sky.
vec2 turnedDome(vec3 dir) { return uDomeTurn * (dir.xz / max(dir.y + 0.25, 0.05)); }

// x to the 600th power by squaring (600 = 512 + 64 + 16 + 8): the software
// rasteriser's pow is a logarithm and an exponential, for every pixel.
float pow600(float x) {
    float x8 = x * x; x8 *= x8; x8 *= x8;
    float x16 = x8 * x8, x64 = x16 * x16; x64 *= x64;
    float x512 = x64 * x64; x512 *= x512; x512 *= x512;
    return x512 * x64 * x16 * x8;
}

vec3 clearLayer(vec3 dir) {
    float h = dir.y;
    vec3 horizon = vec3(0.78, 0.86, 0.95), zenith = vec3(0.22, 0.45, 0.85);
    // A square root rather than pow(): on the processor pow is a logarithm and an exponential.
    vec3 c = mix(horizon, zenith, sqrt(clamp(h, 0.0, 1.0)));
    float glow = max(dot(dir, uSunDirection), 0.0);
    float glow4 = glow * glow; glow4 *= glow4;
    c += vec3(1.0, 0.9, 0.7) * (pow600(glow) * 2.0 + glow4 * glow4 * glow4 * 0.25);
    float cl = smoothstep(0.55, 0.8, clouds(turnedDome(dir) * 1.2 + vec2(uTime * 0.01, 0.0)));
    c = mix(c, vec3(1.0), cl * 0.7 * smoothstep(0.0, 0.15, h));
    return h < 0.0 ? mix(horizon, vec3(0.45, 0.47, 0.5), clamp(-h * 4.0, 0.0, 1.0)) : c;
}

vec3 overcastLayer(vec3 dir) {
    float h = dir.y;
    vec3 c = mix(vec3(0.55, 0.58, 0.62), vec3(0.36, 0.39, 0.44), clamp(h, 0.0, 1.0));
    // Towards the horizon the dome squeezes the noise to finer than a pixel: it fades to its mean there.
    float cl = mix(0.5, clouds(turnedDome(dir) * 1.6 + vec2(uTime * 0.03, 0.0)), smoothstep(0.0, 0.12, h));
    c *= 0.8 + 0.35 * cl;
    return h < 0.0 ? mix(vec3(0.5, 0.52, 0.55), vec3(0.3), clamp(-h * 4.0, 0.0, 1.0)) : c;
}

vec3 nightLayer(vec3 dir) {
    float h = dir.y;
    vec3 c = mix(vec3(0.06, 0.08, 0.16), vec3(0.01, 0.015, 0.05), sqrt(clamp(h, 0.0, 1.0)));
    vec2 cell = floor(turnedDome(dir) * 60.0);
    float star = step(0.996, hash(cell)) * smoothstep(0.0, 0.2, h);
    c += vec3(star * (0.6 + 0.4 * hash(cell + 1.3)));
    vec3 moon = normalize(vec3(-uSunDirection.x, 0.55, -uSunDirection.z));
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

const char* kStretchFragment = R"(
in vec2 vScreen;
uniform sampler2D uSky;
out vec4 fragColor;
void main() { fragColor = texture(uSky, vScreen * 0.5 + 0.5); }
)";

// Noise cells along one side of the cloud texture's tile, and its texels.
constexpr int kCloudPeriod = 16;
constexpr int kCloudTexels = 256;

// Value noise on a lattice that repeats every `period` cells, smoothly interpolated.
float tilingNoise(float x, float y, int period) {
    // The double remainder brings negative indices into range too: with a period of 16, -1 becomes
    // 15 and 16 becomes 0, so opposite edges share their values. The hash gives a lattice point
    // the same value from 0 to 1 on each call.
    auto lattice = [period](int i, int j) {
        auto h = static_cast<uint32_t>((i % period + period) % period) * 73856093u ^
                 static_cast<uint32_t>((j % period + period) % period) * 19349663u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    float fx = std::floor(x), fy = std::floor(y);
    int i = static_cast<int>(fx), j = static_cast<int>(fy);
    float u = x - fx, v = y - fy;
    // Flattens the weight at both ends of a cell so that neighbouring cells meet without a crease:
    // 0.25 becomes 0.15625, while 0, 0.5 and 1 stay put.
    u = u * u * (3 - 2 * u);
    v = v * v * (3 - 2 * v);
    float a = lattice(i, j) + (lattice(i + 1, j) - lattice(i, j)) * u;
    float b = lattice(i, j + 1) + (lattice(i + 1, j + 1) - lattice(i, j + 1)) * u;
    return a + (b - a) * v;
}

// Sums three octaves whose weights add up to 1. Doubling the coordinates goes with doubling the
// period: across the tile's 16 cells the second octave moves 32 cells, exactly its own period, so
// the sum tiles as well. Changing one factor without the other would show a seam.
std::vector<unsigned char> cloudTexels() {
    std::vector<unsigned char> texels(static_cast<size_t>(kCloudTexels * kCloudTexels));
    const float cell = static_cast<float>(kCloudPeriod) / kCloudTexels;
    for (int y = 0; y < kCloudTexels; ++y)
        for (int x = 0; x < kCloudTexels; ++x) {
            float px = static_cast<float>(x) * cell, py = static_cast<float>(y) * cell;
            float n = 0.55f * tilingNoise(px, py, kCloudPeriod) +
                      0.3f * tilingNoise(px * 2 + 3.7f, py * 2 + 3.7f, kCloudPeriod * 2) +
                      0.15f * tilingNoise(px * 4 + 9.1f, py * 4 + 9.1f, kCloudPeriod * 4);
            texels[static_cast<size_t>(y * kCloudTexels + x)] =
                static_cast<unsigned char>(std::lround(std::clamp(n, 0.0f, 1.0f) * 255));
        }
    return texels;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

// Night words are tested first, so "CloudyNight" is Night although it also holds "cloud". A name
// with none of the words gives Clear.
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
    if (!blended) second = first;
    // Styles run from 0 to 2 and each gets a range of four, so keys cannot collide: Night blended
    // with Clear is 2 * 16 + 0 * 4 + 1 = 33. Setting second to first above gives every unblended
    // request for a style the same key.
    int key = first * 16 + second * 4 + (blended ? 1 : 0);
    if (auto it = programs_.find(key); it != programs_.end()) return it->second.get();
    std::string head = "#version 330 core\n#define STYLE_A " + std::to_string(first) + "\n#define STYLE_B " +
                       std::to_string(second) + "\n#define BLENDED " + std::to_string(blended ? 1 : 0) +
                       "\n#define CLOUD_PERIOD " + std::to_string(kCloudPeriod) + ".0\n";
    GlProgram built =
        buildProgram("sky", (head + kFullScreenCorner + kSkyVertex).c_str(), (head + kSkyFragment).c_str());
    GLuint id = built.get();
    // A variant that does not build is remembered as such (0) and the sky is left out.
    programs_.emplace(key, std::move(built));
    return id;
}

// Succeeds when the plain clear sky and the stretch program have built; another variant that
// failed only makes prepare skip the skies that need it.
bool SkyRenderer::init() {
    empty_ = makeVertexArray();
    clouds_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, clouds_.get());
    std::vector<unsigned char> texels = cloudTexels();
    // The texels are single bytes in tightly packed rows, while OpenGL by default takes rows as
    // padded to 4 bytes. The default is put back after the upload, since the setting holds for the
    // whole context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudTexels, kCloudTexels, 0, GL_RED, GL_UNSIGNED_BYTE,
                 texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // One level, the same filter near and far: a software rasteriser then works out no level
    // of detail for each pixel (the clouds fade out where they would need one).
    sampleOneLevel(GL_LINEAR, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Every sky a level can blend to is built now: building one on first use stalls that frame.
    constexpr int kStyles = 3;
    for (int a = 0; a < kStyles; ++a)
        for (int b = 0; b < kStyles; ++b) program(a, b, a != b);
    std::string head = "#version 330 core\n";
    stretch_ = buildProgram("sky stretch", (head + kFullScreenCorner + kSkyVertex).c_str(),
                            (head + kStretchFragment).c_str());
    if (stretch_) stretchSky_ = glGetUniformLocation(stretch_.get(), "uSky");
    return program(0, 0, false) != 0 && stretch_;
}

// Rounds up, so a partly covered block still gets a texel: 1921 pixels need (1921 + 3) / 4 = 481.
// A size of 0 becomes 1, as the texture must not be empty.
void SkyRenderer::ensureTarget(int width, int height) {
    width = std::max(1, (width + kShrink - 1) / kShrink);
    height = std::max(1, (height + kShrink - 1) / kShrink);
    if (width == smallWidth_ && height == smallHeight_ && small_) return;
    smallWidth_ = width;
    smallHeight_ = height;
    small_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, small_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    sampleOneLevel(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    smallFramebuffer_ = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, smallFramebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, small_.get(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SkyRenderer::prepare(const SceneView& view, const SkyLook& look, float timeSeconds, int targetWidth,
                          int targetHeight) {
    using engine::Vec3;
    // Cleared first, so that leaving early for want of a program makes the next draw do nothing
    // instead of showing an old sky.
    prepared_ = false;
    // A layer blended all the way in, or not at all, is the only one drawn.
    int first = static_cast<int>(look.first), second = static_cast<int>(look.second);
    bool blended = look.blend > 0 && look.blend < 1 && first != second;
    // Fully blended in, the second style is built as STYLE_A, which reads uTint[0]; that is why
    // the second tint goes into the first slot below.
    GLuint p = look.blend >= 1 ? program(second, second, false) : program(first, second, blended);
    if (!p) return;
    glUseProgram(p);
    auto vec3 = [&](const char* name, const Vec3& v) {
        glUniform3f(glGetUniformLocation(p, name), v.x, v.y, v.z);
    };
    vec3("uRight", view.rotation * Vec3{1, 0, 0});
    vec3("uUp", view.rotation * Vec3{0, 1, 0});
    vec3("uForward", view.rotation * Vec3{0, 0, 1});
    // Half the view's height at distance 1: a 60 degree field gives tan(30°) = 0.577, and the
    // aspect ratio widens it for x.
    float tanY = std::tan(view.fieldOfView * engine::kDegToRad * 0.5f);
    glUniform2f(glGetUniformLocation(p, "uTanHalf"), tanY * view.aspect, tanY);
    const engine::Color& a = look.blend >= 1 ? look.secondTint : look.firstTint;
    GLfloat tints[6] = {a.r, a.g, a.b, look.secondTint.r, look.secondTint.g, look.secondTint.b};
    glUniform3fv(glGetUniformLocation(p, "uTint"), 2, tints);
    glUniform1f(glGetUniformLocation(p, "uBlend"), look.blend);
    // The material turns the sky clockwise seen from above, as the world's Y axis turns;
    // what is the same for every pixel is worked out here, once.
    const float turn = -look.rotationDegrees * engine::kDegToRad;
    // OpenGL reads this column by column, so it takes a direction at angle t to t - turn, back
    // into the sky's own frame. The sun below is placed at turn + 0.6 instead, and both therefore
    // move the same way on screen.
    const GLfloat domeTurn[4] = {std::cos(turn), -std::sin(turn), std::sin(turn), std::cos(turn)};
    glUniformMatrix2fv(glGetUniformLocation(p, "uDomeTurn"), 1, GL_FALSE, domeTurn);
    vec3("uSunDirection", Vec3{std::cos(turn + 0.6f), 0.45f, std::sin(turn + 0.6f)}.normalized());
    glUniform1f(glGetUniformLocation(p, "uExposure"), look.exposure);
    glUniform1f(glGetUniformLocation(p, "uTime"), timeSeconds);
    glUniform1i(glGetUniformLocation(p, "uClouds"), kCloudUnit);
    glActiveTexture(GL_TEXTURE0 + kCloudUnit);
    glBindTexture(GL_TEXTURE_2D, clouds_.get());

    // The viewport and draw framebuffer belong to the caller and are put back after the small
    // pass. They are read before ensureTarget, which leaves framebuffer 0 bound when it rebuilds.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    ensureTarget(targetWidth, targetHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, smallFramebuffer_.get());
    glViewport(0, 0, smallWidth_, smallHeight_);
    // The small framebuffer has no depth attachment. The test is not switched back on here; draw
    // enables it for itself.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(empty_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    prepared_ = true;
}

void SkyRenderer::draw() {
    if (!prepared_) return;
    prepared_ = false;
    glUseProgram(stretch_.get());
    glUniform1i(stretchSky_, kCloudUnit);
    glActiveTexture(GL_TEXTURE0 + kCloudUnit);
    glBindTexture(GL_TEXTURE_2D, small_.get());
    glEnable(GL_DEPTH_TEST);
    // The sky sits exactly at the cleared depth, so the GL_LESS restored afterwards would reject
    // it everywhere. With depth writes off, the depth buffer keeps the scene's values.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(empty_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace app::window
