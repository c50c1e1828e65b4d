#pragma once

#include "presentation/skybox_keyboard_hook.h"

// Space blends to the third sky of the list (turning the sky as it goes).
class SpacebarClick3 : public SkyboxKeyboardHook {
    COACHLINE_COMPONENT(SpacebarClick3)
  public:
    static void describe(engine::Layout<SpacebarClick3>& l) { l.inherit<SkyboxKeyboardHook>(); }

  protected:
    void startBlend() override { skyboxBlender->Blend(2, true); }
};
