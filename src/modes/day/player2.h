#pragma once

#include <string>

#include "engine/collision.h"
#include "engine/game_object.h"
#include "engine/rigidbody.h"

class GameManager2;

// The trigger component on each day city vehicle. It turns the level's
// tagged zones into the mode's scripted events (the stop, the destination,
// checkpoints, voice prompts, turn signs and four cut scenes) and the
// vehicle's collisions into passenger complaints or a crash sound, all
// through the scene's GameManager2. The events are routines of this
// component, so the controller stopping its own routines leaves them running.
class Player2 : public engine::Component {
    COACHLINE_COMPONENT(Player2)
  public:
    engine::Ref<GameManager2> manager;
    int cont = 0;  // not used

    static void describe(engine::Layout<Player2>& l);

  protected:
    void triggerEnter(engine::GameObject& zone) override;
    void collisionEnter(const engine::Collision& hit) override;

  private:
    engine::Ref<engine::Rigidbody> body() const { return object().get<engine::Rigidbody>(); }
    void brake();
    void release(bool showControls);
    void stopBody();
    engine::Ref<engine::GameObject> child(int index) const { return object().child(index); }

    engine::Routine destination();
    engine::Routine checkpoint();
    engine::Routine passengerStop();
    engine::Routine briefSign(int sign);
    engine::Routine accident();
    engine::Routine jump();
    engine::Routine trafficJam();
    engine::Routine checkPost();
    engine::Routine complaint();
};
