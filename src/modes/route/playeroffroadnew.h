#pragma once

#include "engine/collision.h"
#include "engine/game_object.h"
#include "engine/rigidbody.h"

class GameplayController;

// The trigger component on each route bus. It turns the level's tagged
// zones into the route's scripted events (the stop, the destination, cut
// scenes, turn prompts, checkpoints, water) and the bus's collisions into a
// crash voice with an emoji, all through the scene's GameplayController.
// Each zone's handling is a routine of this component, so the controller
// stopping its own routines leaves it running.
class Playeroffroadnew : public engine::Component {
    COACHLINE_COMPONENT(Playeroffroadnew)
  public:
    engine::Ref<GameplayController> manager;
    engine::Ref<engine::GameObject> Emojies;  // child k: the emoji of crash voice k
    int emojiNumber = 0;
    bool isPlaying = false;

    static void describe(engine::Layout<Playeroffroadnew>& l);

  protected:
    void triggerEnter(engine::GameObject& zone) override;
    void collisionEnter(const engine::Collision& hit) override;

  private:
    engine::Ref<engine::Rigidbody> body() const { return object().get<engine::Rigidbody>(); }
    void brake();
    void release();
    void silence(engine::GameObject& zone);

    engine::Routine zoneEvent(engine::Ref<engine::GameObject> zone);
    engine::Routine finishViews();
    engine::Routine atTheStop();
    engine::Routine cutscene();
    engine::Routine bridge();
    engine::Routine prompt(engine::Ref<engine::GameObject> zone, engine::Ref<engine::GameObject> sign,
                           int sound);
    engine::Routine checkpoint(engine::Ref<engine::GameObject> zone);
    engine::Routine crashVoice();
};
