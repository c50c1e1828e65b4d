#pragma once

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace app::window {

// How the player's keys and pad map onto the names the game reads. Keys map
// physical names ("j") to game key names ("left"); a key left out keeps its
// own name. Pad buttons (and the triggers) press game keys; pad axes feed
// game axes, a leading "-" turning the stick round.
//
//   "input": {"keys": {"j": "left", "l": "right"},
//             "pad": {"buttons": {"a": "space", "righttrigger": "up"},
//                     "axes": {"leftx": "Horizontal", "lefty": "-Vertical"}}}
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

  private:
    std::map<std::string, std::string, std::less<>> keys_;
    std::map<std::string, std::string, std::less<>> padButtons_;
    std::map<std::string, AxisTarget, std::less<>> padAxes_;
};

}  // namespace app::window
