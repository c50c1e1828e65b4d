#pragma once

#include "presentation/skybox_keyboard_hook.h"

// Space blends once to the next sky (turning the sky as it goes).
class SpacebarClick2 : public SkyboxKeyboardHook {
    COACHLINE_COMPONENT(SpacebarClick2)
  public:
    static void describe(engine::Layout<SpacebarClick2>& l) { l.inherit<SkyboxKeyboardHook>(); }

  protected:
    void startBlend() override { skyboxBlender->Blend(true, true); }
};
