#pragma once

#include "engine/game_object.h"
#include "presentation/skybox_blender.h"

// Keyboard checks of the sky blender on the desktop: space starts the hook's
// blend, and E alternately stops the blend (with its rotation) and resumes it.
class SkyboxKeyboardHook : public engine::Component {
  public:
    engine::Ref<SkyboxBlender> skyboxBlender;

    static void describe(engine::Layout<SkyboxKeyboardHook>& l) {
        l.field(COACHLINE_FIELD(SkyboxKeyboardHook, skyboxBlender));
    }

  protected:
    void update() override;
    virtual void startBlend() = 0;
    // Asking for a stopped blend again resumes it, or starts it anew when it had ended.
    virtual void resumeBlend() { startBlend(); }

  private:
    bool stoppedByKey_ = false;
};
