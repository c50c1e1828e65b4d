#pragma once

#include "app/window/gl.h"
#include "app/window/quality.h"

namespace app::window {

// The scene's own pixels: drawn at a share of the window's (`renderScale` of the quality
// profile) and laid over the window, smoothed, before the interface is drawn at full size.
struct TargetSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const TargetSize&, const TargetSize&) = default;
};

// The narrowest and widest share of the window's pixels the scene is drawn at.
inline constexpr float kMinRenderScale = 0.25f;
inline constexpr float kMaxRenderScale = 1.0f;

// A scale out of range (or not a number) reads as the nearest bound.
float clampRenderScale(float scale);
// The window's pixels times the scale, rounded, at least one pixel each way.
TargetSize scaledTargetSize(int windowWidth, int windowHeight, float scale);

// Keeps the size the target was made at: `resize` says when it must be made again.
class TargetSizing {
  public:
    // True when the window or the scale gives a size other than the current one.
    bool resize(int windowWidth, int windowHeight, float scale);
    TargetSize size() const { return size_; }

  private:
    TargetSize size_;
};

// The offscreen colour and depth the scene and sky are drawn into, and the passes that smooth
// its edges and lay it over the window. Multisampling falls back to the edge filter where the
// driver has too few samples. Needs a current OpenGL 3.3 context.
class SceneTarget {
  public:
    // Samples a pixel of a smoothed scene.
    static constexpr int kSamples = 4;

    // False (with one logged line) when its program does not build.
    bool init();
    // Binds the target, made for the window at `scale`, with the viewport over it.
    void begin(int windowWidth, int windowHeight, float scale, AntiAliasing smoothing);
    // Draws the target over the whole window (framebuffer 0).
    void finish(int windowWidth, int windowHeight);
    TargetSize size() const { return sizing_.size(); }
    int samples() const { return samples_; }

  private:
    int samplesFor(AntiAliasing smoothing) const;
    void make(TargetSize size, int samples);
    void makeFiltered(TargetSize size);

    TargetSizing sizing_;
    int maxSamples_ = 0;
    int samples_ = 0;
    GlFramebuffer multi_;  // drawn into where the edges are smoothed
    GlTexture multiColour_;
    GlFramebuffer resolved_;  // one sample a pixel: drawn into, or averaged into
    GlTexture colour_;
    GlTexture depth_;
    bool filter_ = false;     // this frame's edges are smoothed by the filter pass
    GlFramebuffer filtered_;  // the filter pass's result, at the target's size
    GlTexture filteredColour_;
    GlVertexArray empty_;
    GlProgram plain_;
    GlProgram smooth_;
    GLint plainScene_ = -1, smoothScene_ = -1;
};

}  // namespace app::window
