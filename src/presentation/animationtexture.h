#pragma once

#include "engine/game_object.h"

// Moves the "_MainTex" texture of its object's first material at a steady
// speed. The offset keeps growing while the renderer is switched off, so the
// surface shows where it would have been when it is switched on again.
class Animationtexture : public engine::Component {
    COACHLINE_COMPONENT(Animationtexture)
  public:
    engine::Vec2 Animationspeed{-0.5f, 0};  // texture units per second
    engine::Vec2 uvOffset{0, 0};

    static void describe(engine::Layout<Animationtexture>& l);

  protected:
    void lateUpdate() override;

  private:
    bool reportedNoRenderer_ = false;
};
