#pragma once

#include "engine/game_object.h"

namespace kit {

// An on-screen stick: a two-axis vector, each axis -1 … 1. A finger drags
// it (`setInput`); with no finger on it, on the desktop, the arrow keys and
// WASD push it.
class TouchJoystick : public engine::Component {
    COACHLINE_COMPONENT(TouchJoystick)
  public:
    engine::Vec2 direction() const { return value_; }
    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    // A finger's (or the autoplay's) deflection; it stays until released.
    void setInput(engine::Vec2 v);
    void release();

    static void describe(engine::Layout<TouchJoystick>& l);

  protected:
    void update() override;

  private:
    engine::Vec2 value_;
    bool held_ = false;
};

}  // namespace kit
