#pragma once

#include "engine/game_object.h"

// Spins a showroom model about its own up axis: a mouse drag turns it, and
// after the drag it keeps turning slowly the way it was last turned.
class camround : public engine::Component {
    COACHLINE_COMPONENT(camround)
  public:
    float f_lastX = 0;
    float f_difX = 0.5f;  // 0.05 from the start on
    int i_direction = 3;
    float f_steps = 0;  // kept for the layouts

    static void describe(engine::Layout<camround>& l);

  protected:
    void start() override { f_difX = 0.05f; }
    void update() override;
};
