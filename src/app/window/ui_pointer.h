#pragma once

#include <string>
#include <vector>

#include "app/window/ui_layout.h"

namespace app::window {

// The player's pointer and keyboard on the interface: a click on a button
// presses it exactly as a script's `tap` does (Button::press), a click on a
// toggle flips it, a drag on a slider moves it, and a click on an input field
// takes the typing until Return, Escape or a click elsewhere ends the edit.
// Events arrive between frames, with the widgets as they stand.
class UiPointer {
  public:
    // Each returns whether the interface took the event.
    bool pointerDown(const std::vector<UiElement>& elements, float x, float y);
    bool pointerMove(const std::vector<UiElement>& elements, float x, float y);
    bool pointerUp(const std::vector<UiElement>& elements, float x, float y);
    // Typing, while an input field has the focus.
    bool typing() const { return static_cast<bool>(focused_); }
    void typeText(const std::string& utf8);
    void backspace();
    void endEdit();

    engine::Ref<engine::GameObject> pressed() const { return pressed_; }
    engine::Ref<engine::GameObject> hovered() const { return hovered_; }
    engine::Ref<engine::GameObject> focused() const { return focused_; }

  private:
    void dragSlider(const std::vector<UiElement>& elements, float x);

    engine::Ref<engine::GameObject> pressed_;
    engine::Ref<engine::GameObject> hovered_;
    engine::Ref<engine::GameObject> focused_;
    bool dragging_ = false;
};

}  // namespace app::window
