#pragma once

#include "engine/game_object.h"

// A desktop look-around camera for checking scenes: hold the secondary mouse
// button to look about; hold U to jump high above the scene's origin.
class LookCamera : public engine::Component {
    COACHLINE_COMPONENT(LookCamera)
  public:
    float mouseSensitivityX = 5;
    float mouseSensitivityY = 5;
    float rotY = 0;
    float speedNormal = 10;  // kept for the layouts
    float speedFast = 50;    // kept for the layouts

    static void describe(engine::Layout<LookCamera>& l);

  protected:
    void start() override;
    void update() override;

  private:
    float yaw_ = 0;  // kept here: read back from a steep rotation it would drift
};
