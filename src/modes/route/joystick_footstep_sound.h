#pragma once

#include "engine/audio.h"
#include "engine/game_object.h"
#include "kit/touch_joystick.h"

// The driver's footsteps on foot: the loop plays while the walking stick is
// pushed, faster the further it is pushed, and stops when it is let go.
class JoystickFootstepSound : public engine::Component {
    COACHLINE_COMPONENT(JoystickFootstepSound)
  public:
    engine::Ref<kit::TouchJoystick> joystick;
    engine::Ref<engine::AudioSource> footstepSound;
    float basePitch = 1.0f;
    float pitchMultiplier = 0.5f;

    static void describe(engine::Layout<JoystickFootstepSound>& l);

  protected:
    void update() override;
};
