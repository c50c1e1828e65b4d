#pragma once

#include <string_view>

namespace menus {

// Time scale 1 and a screen that never sleeps: what the main menu asks.
void keepScreenAwake();
// The same and no frame-rate target: what the level screens and garages ask at their start.
void prepareSelectionScreen();
void setMasterVolume(float volume);
// Asks for the scene; it replaces this one at the end of the frame.
void loadScene(std::string_view name);

}  // namespace menus
