#pragma once

#include "presentation/skybox_keyboard_hook.h"

// Space cycles through the whole sky list (turning the sky as it goes).
class SpacebarClick : public SkyboxKeyboardHook {
    COACHLINE_COMPONENT(SpacebarClick)
  public:
    static void describe(engine::Layout<SpacebarClick>& l) { l.inherit<SkyboxKeyboardHook>(); }

  protected:
    void startBlend() override { skyboxBlender->Blend(false, true); }
    void resumeBlend() override { skyboxBlender->Resume(true); }
};
