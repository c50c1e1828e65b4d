#pragma once

#include "engine/game_object.h"
#include "kit/touch_joystick.h"

// Walks the driver on foot from the walking stick: pushing it up walks him
// the way he faces, sideways turns him. A body on him follows his pose.
class OnFootWalker : public engine::Component {
    COACHLINE_COMPONENT(OnFootWalker)
  public:
    engine::Ref<kit::TouchJoystick> joystick;
    float walkSpeed = 3;    // metres per second at full stick
    float turnSpeed = 120;  // degrees per second at full stick

    static void describe(engine::Layout<OnFootWalker>& l);

  protected:
    void update() override;
};
