#pragma once

#include <string>

#include "engine/game_object.h"

namespace engine {

// A layout's way to bind a button straight to a scene change, for test
// layouts and tools: {"call": "SceneSwitch.load", "arg": "Garage"}.
class SceneSwitch : public Component {
    COACHLINE_COMPONENT(SceneSwitch)
  public:
    // Loads the named scene at the end of the frame, like any load.
    void load(std::string sceneName);
    void reload();

    static void describe(Layout<SceneSwitch>& l);
};

}  // namespace engine
