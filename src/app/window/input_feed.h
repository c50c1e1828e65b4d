#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "app/window/input_bindings.h"
#include "engine/input.h"

namespace app::window {

// The name the game reads for an SDL key: lower-case words ("left", "a",
// "space", "f11", "escape", "left shift"), empty for keys it has no name for.
std::string keyName(SDL_Keycode key);

// Turns the window's keyboard, mouse and pad events into the engine's input
// state between frames. A left-button drag is also a touch (finger 0), so the
// drag cameras written for phones follow the mouse.
class InputFeed {
  public:
    explicit InputFeed(InputBindings bindings = {}) : bindings_(std::move(bindings)) {}

    // `windowHeight` turns SDL's top-left pixels into the game's bottom-left ones.
    // `overControl` tells whether a mouse press lands on an interface control,
    // which then takes it instead of starting a touch.
    void handle(const SDL_Event& event, engine::Input& input, int windowHeight, bool overControl);
    // Lets go of everything held, for a window that loses focus mid-press.
    void releaseAll(engine::Input& input);
    const InputBindings& bindings() const { return bindings_; }
    // Told each game key as it goes down, from the keyboard or a pad button,
    // after the game's input has it.
    void onKeyPressed(std::function<void(const std::string& gameKey)> listener) {
        keyPressed_ = std::move(listener);
    }

  private:
    void padButton(const std::string& name, bool down, engine::Input& input);
    void padAxis(const std::string& name, float value, engine::Input& input);

    InputBindings bindings_;
    bool touching_ = false;
    engine::Vec2 lastTouch_;
    std::map<std::string, bool, std::less<>> triggerDown_;
    std::function<void(const std::string&)> keyPressed_;
};

}  // namespace app::window
