#pragma once

#include <string>

namespace services {

// The height a text needs when its words wrap at `width`, as the window
// lays it out: greedy word wrap, an explicit line break starts a new line,
// a word longer than a line overflows it, and lines are 1.15 font sizes
// apart. Characters are taken as half a font size wide, the window font's
// average, so the height is an estimate until the window measures it.
float preferredTextHeight(const std::string& text, int fontSize, float width);

}  // namespace services
