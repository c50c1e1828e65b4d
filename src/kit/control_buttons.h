#pragma once

#include "engine/game_object.h"

namespace kit {

// An on-screen button held down rather than clicked (pedals, steering
// arrows). Touch and pointer input set `pressed` while a finger is on it;
// game code may hold it too.
class HoldButton : public engine::Component {
    COACHLINE_COMPONENT(HoldButton)
  public:
    bool pressed = false;
    void press() { pressed = true; }
    void release() { pressed = false; }

    static void describe(engine::Layout<HoldButton>& l);
};

// The on-screen accelerator: while `pressed` the player's vehicle
// accelerates as if the pedal were held (cruise sets it from game code).
class AcceleratorButton : public HoldButton {
    COACHLINE_COMPONENT(AcceleratorButton)
  public:
    static void describe(engine::Layout<AcceleratorButton>& l);
};

// The on-screen steering wheel: `value` is its turn, -1 full left … 1 full
// right, set while a finger drags it; it springs back when let go.
class SteeringWheel : public engine::Component {
    COACHLINE_COMPONENT(SteeringWheel)
  public:
    float value = 0;
    bool held = false;
    float returnRate = 3;  // per second, back to the middle once let go

    static void describe(engine::Layout<SteeringWheel>& l);

  protected:
    void update() override;
};

}  // namespace kit
