#include "app/window/scene_target.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace app::window {

namespace {

const char* kLayVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = fullScreenCorner();
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The scene stretched over the window, filtered. One lookup at the interpolated place: the
// software renderer has a fast path for exactly this.
const char* kLayFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

// Smooths the scene's stair-stepped edges on its own pixels, before it is stretched: where a
// pixel's cross of neighbours differs much in brightness, it takes in the neighbour across the
// edge as far as it stands out from the cross's mean. Five unfiltered reads and no branches: on
// the processor, each filtered read of a pixel costs more than the rest of its work.
const char* kSmoothFragment = R"(
uniform sampler2D uScene;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec3 c = texelFetch(uScene, p, 0).rgb;
    vec3 n = texelFetch(uScene, ivec2(p.x, min(p.y + 1, last.y)), 0).rgb;
    vec3 s = texelFetch(uScene, ivec2(p.x, max(p.y - 1, 0)), 0).rgb;
    vec3 e = texelFetch(uScene, ivec2(min(p.x + 1, last.x), p.y), 0).rgb;
    vec3 w = texelFetch(uScene, ivec2(max(p.x - 1, 0), p.y), 0).rgb;
    float lc = luma(c), ln = luma(n), ls = luma(s), le = luma(e), lw = luma(w);
    float lowest = min(lc, min(min(ln, ls), min(le, lw)));
    float highest = max(lc, max(max(ln, ls), max(le, lw)));
    float contrast = highest - lowest;
    // Low contrast, or dim: no edge worth the blur (the threshold follows the brightness).
    float edge = step(max(0.05, highest * 0.125), contrast);
    // Across a horizontal edge the column's brightness bends more than the row's.
    bool horizontal = abs(ln + ls - 2.0 * lc) >= abs(le + lw - 2.0 * lc);
    vec3 pairA = horizontal ? n : e, pairB = horizontal ? s : w;
    float la = horizontal ? ln : le, lb = horizontal ? ls : lw;
    vec3 across = abs(la - lc) >= abs(lb - lc) ? pairA : pairB;
    // How far the pixel stands out from its cross: a lone step blends most.
    float off = clamp(abs((ln + ls + le + lw) * 0.25 - lc) / max(contrast, 1e-4), 0.0, 1.0);
    float amount = edge * off * off * 0.5 + edge * 0.25;
    fragColor = vec4(mix(c, across, amount), 1.0);
}
)";

}  // namespace

float clampRenderScale(float scale) {
    if (!(scale >= kMinRenderScale)) return kMinRenderScale;  // NaN included
    return std::min(scale, kMaxRenderScale);
}

TargetSize scaledTargetSize(int windowWidth, int windowHeight, float scale) {
    float s = clampRenderScale(scale);
    auto side = [s](int pixels) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(pixels, 1)) * s)));
    };
    return {side(windowWidth), side(windowHeight)};
}

bool TargetSizing::resize(int windowWidth, int windowHeight, float scale) {
    TargetSize wanted = scaledTargetSize(windowWidth, windowHeight, scale);
    if (wanted == size_) return false;
    size_ = wanted;
    return true;
}

bool SceneTarget::init() {
    empty_ = makeVertexArray();
    std::string head = "#version 330 core\n";
    plain_ = buildProgram("scene copy", (head + kFullScreenCorner + kLayVertex).c_str(),
                          (head + kLayFragment).c_str());
    smooth_ = buildProgram("scene smoothing", (head + kFullScreenCorner + kLayVertex).c_str(),
                           (head + kSmoothFragment).c_str());
    if (!plain_ || !smooth_) return false;
    plainScene_ = glGetUniformLocation(plain_.get(), "uScene");
    smoothScene_ = glGetUniformLocation(smooth_.get(), "uScene");
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    return true;
}

namespace {

// A plain colour target for the scene. Asked for in the window's own byte order, a software
// renderer keeps it so, and then stretches it over the window on its fast path for copies
// (about half the cost at 1280 x 720). A target that takes a multisampled resolve keeps the
// sized format the resolve must match.
void makeColourTexture(TargetSize size, bool resolvesSamples) {
    if (resolvesSamples)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width, size.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     nullptr);
    sampleOneLevel(GL_LINEAR, GL_CLAMP_TO_EDGE);
}

}  // namespace

void SceneTarget::make(TargetSize size, int samples) {
    samples_ = samples;
    colour_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, colour_.get());
    makeColourTexture(size, samples > 1);
    resolved_ = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.get(), 0);
    depth_ = makeTexture();
    if (samples > 1) {
        // Drawn with several samples a pixel, then averaged into the plain colour.
        multiColour_ = makeTexture();
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, multiColour_.get());
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, size.width, size.height,
                                GL_TRUE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, depth_.get());
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_DEPTH_COMPONENT24, size.width,
                                size.height, GL_TRUE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        multi_ = makeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, multi_.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                               multiColour_.get(), 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D_MULTISAMPLE, depth_.get(),
                               0);
    } else {
        multi_.reset();
        multiColour_.reset();
        glBindTexture(GL_TEXTURE_2D, depth_.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.width, size.height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        sampleOneLevel(GL_NEAREST, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneTarget::makeFiltered(TargetSize size) {
    filteredColour_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, filteredColour_.get());
    makeColourTexture(size, false);
    glBindTexture(GL_TEXTURE_2D, 0);
    filtered_ = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, filtered_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, filteredColour_.get(), 0);
}

int SceneTarget::samplesFor(AntiAliasing smoothing) const {
    return smoothing == AntiAliasing::Multisample && maxSamples_ >= kSamples ? kSamples : 1;
}

void SceneTarget::begin(int windowWidth, int windowHeight, float scale, AntiAliasing smoothing) {
    int samples = samplesFor(smoothing);
    filter_ = smoothing != AntiAliasing::None && samples == 1;
    bool resized = sizing_.resize(windowWidth, windowHeight, scale);
    if (resized || !resolved_ || samples != samples_) make(sizing_.size(), samples);
    if (filter_ && (resized || !filtered_)) makeFiltered(sizing_.size());
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? multi_.get() : resolved_.get());
    glViewport(0, 0, sizing_.size().width, sizing_.size().height);
}

namespace {

void drawOver(GLuint program, GLint sceneAt, GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glUseProgram(program);
    glUniform1i(sceneAt, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

void SceneTarget::finish(int windowWidth, int windowHeight) {
    const TargetSize size = sizing_.size();
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multi_.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.get());
        glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, size.width, size.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(empty_.get());
    GLuint shown = colour_.get();
    if (filter_) {
        glBindFramebuffer(GL_FRAMEBUFFER, filtered_.get());
        glViewport(0, 0, size.width, size.height);
        drawOver(smooth_.get(), smoothScene_, colour_.get());
        shown = filteredColour_.get();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    drawOver(plain_.get(), plainScene_, shown);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
}

}  // namespace app::window
