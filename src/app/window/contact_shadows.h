#pragma once

#include "app/window/gl.h"
#include "app/window/scene_view.h"
#include "art/contact_shadow.h"

namespace app::window {

// Draws the frame's contact shadows: one batched, blended draw over the opaque scene, fading out with
// distance, with the depth test on and its writes off, so nothing drawn later is hidden by them.
class ContactShadows {
  public:
    // False (with one logged line) when the program does not build.
    bool init();
    // `strength` scales how dark they are (less at night, when the light is mostly from the sky).
    void draw(const art::ShadowMesh& shadows, const SceneView& view, float strength);

  private:
    GlProgram program_;
    GLint viewProjection_ = -1, eye_ = -1, strength_ = -1;
    GlVertexArray vertexArray_;
    GlBuffer vertices_, indices_;
};

}  // namespace app::window
