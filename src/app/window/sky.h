#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/window/gl.h"
#include "app/window/scene_view.h"
#include "engine/material.h"

namespace app::window {

// The look of one sky layer, chosen by the words in its texture's name.
enum class SkyStyle { Clear, Overcast, Night };
SkyStyle skyStyleFor(const std::string& textureName);

// What the sky material asks for: two layers ("_Tex"/"_Tint" and
// "_Tex2"/"_Tint2"), the blend between them ("_BlendCubemaps", or "_Blend"),
// the turn about the vertical axis in degrees ("_Rotation") and the
// brightness ("_Exposure"). Tints follow sky materials' convention: 0.5 grey
// leaves a layer as drawn.
struct SkyLook {
    SkyStyle first = SkyStyle::Clear;
    SkyStyle second = SkyStyle::Clear;
    engine::Color firstTint{0.5f, 0.5f, 0.5f, 1};
    engine::Color secondTint{0.5f, 0.5f, 0.5f, 1};
    float blend = 0;
    float rotationDegrees = 0;
    float exposure = 1;
};

SkyLook skyLook(const engine::Material& material);

// Draws the sky behind everything already drawn (where the depth buffer is
// still clear). Needs a current OpenGL 3.3 context.
class SkyRenderer {
  public:
    bool init();
    // Works the sky out for a target of the given size, before the scene is drawn: a software
    // renderer then shades it while the scene's draws are still being sent, and the scene's
    // target is bound once a frame. Where its program did not build, `draw` draws nothing.
    void prepare(const SceneView& view, const SkyLook& look, float timeSeconds, int targetWidth,
                 int targetHeight);
    // Lays the prepared sky behind what the bound target shows.
    void draw();

  private:
    GLuint program(int firstStyle, int secondStyle, bool blended);
    // The sky changes slowly across the screen: it is worked out on a grid of a quarter of
    // the screen's pixels each way and stretched over the pixels it shows on.
    static constexpr int kShrink = 4;
    void ensureTarget(int width, int height);

    static constexpr int kCloudUnit = 1;  // texture unit of the cloud noise
    std::map<int, GlProgram> programs_;
    GlTexture clouds_;
    GlVertexArray empty_;  // the full-screen triangle is made in the vertex shader
    GlProgram stretch_;    // lays the small sky over the screen
    GLint stretchSky_ = -1;
    GlTexture small_;
    GlFramebuffer smallFramebuffer_;
    int smallWidth_ = 0, smallHeight_ = 0;
    bool prepared_ = false;
};

}  // namespace app::window
