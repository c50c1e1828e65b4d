#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace app::window {

// The game's icon (the desktop entry's picture: a yellow bus on a blue
// tile above the road) drawn at `size` x `size` pixels, RGBA bytes row by row
// from the top.
std::vector<std::uint8_t> iconPixels(int size);

// Gives the window that icon for its title bar and the task switcher.
void setWindowIcon(SDL_Window* window);

}  // namespace app::window
