#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/window/button_keys.h"

namespace app::window {

// How the player's keys and pad map onto the names the game reads. Keys map
// physical names ("j") to game key names ("left"); a key left out keeps its
// own name. Pad buttons (and the triggers) press game keys; pad axes feed
// game axes, a leading "-" turning the stick round.
//
//   "input": {"keys": {"j": "left", "l": "right"},
//             "pad": {"buttons": {"a": "space", "righttrigger": "up"},
//                     "axes": {"leftx": "Horizontal", "lefty": "-Vertical"}},
//             "buttons": {"enginebtn": "i"}}
//
// The pad's buttons start out pressing the keys of the on-screen controls
// (ButtonKeys), A taking Space and B the horn.
class InputBindings {
  public:
    InputBindings();

    // Applies one settings document's "input" section; a malformed entry logs
    // one line naming the key and the file and is skipped.
    void apply(const nlohmann::json& section, const std::string& file);

    std::string gameKey(std::string_view physicalKey) const;
    // Empty when the button presses nothing.
    std::string padButtonKey(std::string_view button) const;
    struct AxisTarget {
        std::string axis;  // empty: the stick feeds nothing
        bool inverted = false;
    };
    AxisTarget padAxis(std::string_view axis) const;
    // The pad button that presses a game key; empty when none does.
    std::string padButtonFor(std::string_view gameKey) const;
    // The physical key that gives a game key: the key itself unless it is moved.
    std::string physicalKeyFor(std::string_view gameKey) const;
    const ButtonKeys& buttons() const { return buttons_; }
    // One line a control, as the settings panel lists them: "Horn: H, pad b".
    std::vector<std::string> describeKeys() const;

  private:
    std::map<std::string, std::string, std::less<>> keys_;
    std::map<std::string, std::string, std::less<>> padButtons_;
    std::map<std::string, AxisTarget, std::less<>> padAxes_;
    ButtonKeys buttons_;
};

}  // namespace app::window
