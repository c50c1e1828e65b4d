#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/widgets.h"

namespace engine {
class SceneManager;
}

namespace app {

// The controls the autoplay taps, found as Button::findPressable finds them
// (the objects of that name, else the buttons bound to that operation), but
// with each control's candidates gathered once per scene load: a search of a
// big scene for every control on every frame cost more than the frame.
class AutoplayControls {
  public:
    explicit AutoplayControls(engine::SceneManager& scenes) : scenes_(scenes) {}
    engine::Ref<engine::Button> pressable(std::string_view control);

  private:
    struct Candidates {
        std::vector<engine::Ref<engine::GameObject>> named;
        std::vector<engine::Ref<engine::Button>> bound;
    };
    const Candidates& candidates(std::string_view control);

    engine::SceneManager& scenes_;
    int gatheredAtLoad_ = -1;
    std::map<std::string, Candidates, std::less<>> byControl_;
};

}  // namespace app
