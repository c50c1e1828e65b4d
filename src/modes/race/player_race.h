#pragma once

#include "engine/game_object.h"

class GameManagerRace;

// On each race vehicle: the zones it drives through. "complete" brakes it,
// the checkpoints set the time trial's clock, "finalcheckpoint" stops it,
// "final" finishes a time trial and "clap" plays the applause. Any bump
// lets go of the cruise control.
class PlayerRace : public engine::Component {
    COACHLINE_COMPONENT(PlayerRace)
  public:
    engine::Ref<GameManagerRace> manager;

    static void describe(engine::Layout<PlayerRace>& l);

  protected:
    void triggerEnter(engine::GameObject& zone) override;
    void collisionEnter(const engine::Collision& hit) override;

  private:
    void passCheckpoint(engine::GameObject& zone);
    void finish(engine::GameObject& zone);
    engine::Routine flashCheckpointEffect();
};
