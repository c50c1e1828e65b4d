#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/window/ui_layout.h"

namespace app::window {

// Which key presses which on-screen button. Each row names one control the
// player sees (the engine, the doors, the horn …), the game key that presses
// it, the pad button that presses that key by default, and every button
// object of the scenes that shows it. A key presses a button only where a
// click at the button's centre would: shown, interactable and not covered by
// a panel, so one key serves the driving screen under a dialog and the dialog
// over it (Escape pauses, and Escape on the pause panel resumes).
//
// Return and Space also take the dialog's default button (the first of the
// default list reachable), or the button under the pointer.
//
// The settings' "input.buttons" section moves a button to another key:
//   "input": {"buttons": {"enginebtn": "i"}}
struct ButtonKeyRow {
    std::string control;  // what the player reads in the key list: "Engine"
    std::string key;      // the game key: "e"
    std::string pad;      // the pad button whose default presses that key; empty for none
    std::vector<std::string> buttons;
};

class ButtonKeys {
  public:
    ButtonKeys();
    // A level's pause button, which a window that loses the focus presses.
    static constexpr const char* kPauseButton = "pausebtn";

    // A malformed entry logs one line naming the key and the file and is skipped.
    void apply(const nlohmann::json& buttonsSection, const std::string& file);

    // Empty when the button has no key.
    std::string keyOf(std::string_view button) const;
    const std::vector<ButtonKeyRow>& rows() const { return rows_; }
    const std::vector<std::string>& defaultButtons() const { return defaults_; }

    // The button `gameKey` presses among the widgets as they stand, topmost
    // first; empty when none is reachable. `hovered` is the button under the
    // pointer, which Return and Space take before the default.
    engine::Ref<engine::GameObject> target(const std::vector<UiElement>& elements, std::string_view gameKey,
                                           const engine::Ref<engine::GameObject>& hovered = {}) const;

  private:
    std::vector<ButtonKeyRow> rows_;
    std::vector<std::string> defaults_;
    std::map<std::string, std::string, std::less<>> moved_;  // button -> key, from the settings
};

// Whether a click at the centre of the element would land on it: the object
// is a pressable button and nothing over it takes the pointer first.
bool reachable(const std::vector<UiElement>& elements, const UiElement& element);

// A key's name as a button's hint shows it: "E", "Esc", "Enter", "F5".
std::string keyHint(std::string_view gameKey);

}  // namespace app::window
