#pragma once

#include "engine/component.h"

// Leaves an intermediate scene: five seconds of game time after the scene
// starts, loads position 1 of the scene list. A paused game waits.
class Add1call : public engine::Component {
    COACHLINE_COMPONENT(Add1call)
  public:
    static constexpr double kDelaySeconds = 5;

  protected:
    void start() override;

  private:
    engine::Routine leaveAfterDelay();
};
