#pragma once

#include "engine/component.h"

// The start-up scene's one job: move on to position 1 of the scene list as
// soon as it starts.
class SceneLoad : public engine::Component {
    COACHLINE_COMPONENT(SceneLoad)
  protected:
    void start() override;
};
