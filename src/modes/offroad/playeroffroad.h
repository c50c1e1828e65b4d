#pragma once

#include "engine/collision.h"
#include "engine/game_object.h"
#include "engine/rigidbody.h"

class Gamemanageroffroad;

// The trigger component on each offroad vehicle. It turns the level's tagged
// zones into the level's events (the three kinds of arrival, the two
// passenger stops, the long stop on level 6, prompts, snow, checkpoints) and
// the vehicle's knocks into passenger complaints, all through the scene's
// Gamemanageroffroad. Each zone's handling is a routine of this component,
// so the controller stopping its own routines leaves it running.
class Playeroffroad : public engine::Component {
    COACHLINE_COMPONENT(Playeroffroad)
  public:
    engine::Ref<Gamemanageroffroad> manager;
    int cont = 0;  // not used

    static void describe(engine::Layout<Playeroffroad>& l);

  protected:
    void triggerEnter(engine::GameObject& zone) override;
    void collisionEnter(const engine::Collision& hit) override;

  private:
    engine::Ref<engine::Rigidbody> body() const { return object().get<engine::Rigidbody>(); }
    void setDrag(float drag);
    void hold(engine::GameObject& zone);
    engine::Ref<engine::GameObject> child(int index) const { return object().child(index); }

    void setDownAtStop(engine::GameObject& zone, int pose, int camera);
    engine::Routine dropOff();
    engine::Routine arrivalWithProp();
    engine::Routine arrivalView();
    engine::Routine secondStop(int pose, int camera, int people);
    engine::Routine longStop();
    engine::Routine checkpointFlash(bool withCameraFlash);
    void opensAndCompletes();
};
