#pragma once

#include "engine/game_object.h"

// Scrolls the main texture of its object's material with the game clock:
// running water, a moving road, a belt.
class ScrollUV : public engine::Component {
    COACHLINE_COMPONENT(ScrollUV)
  public:
    float scrollSpeed_X = 0.5f;  // texture units per second
    float scrollSpeed_Y = 0.5f;

    static void describe(engine::Layout<ScrollUV>& l);

  protected:
    void update() override;

  private:
    bool reportedNoRenderer_ = false;
};
