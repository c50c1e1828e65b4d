#pragma once

#include "engine/game_object.h"

namespace kit {

// The driving camera rig: it follows the current player vehicle (or its
// `target`) from behind, `distance` back and `height` up, turning with the
// vehicle a little behind it so that turns read on screen.
class ChaseCamera : public engine::Component {
    COACHLINE_COMPONENT(ChaseCamera)
  public:
    float distance = 8;
    float height = 3;
    float lookHeight = 1.5f;                 // above the vehicle's origin
    float followRate = 4;                    // how quickly the camera swings round behind, per second
    engine::Ref<engine::GameObject> target;  // empty: the current player vehicle

    // Places the rig behind its target at once (a new level, a reset).
    void snap();

    static void describe(engine::Layout<ChaseCamera>& l);

  protected:
    void lateUpdate() override;

  private:
    engine::GameObject* followed() const;
    float yaw_ = 0;
    bool placed_ = false;
    engine::GameObject* last_ = nullptr;
};

}  // namespace kit
