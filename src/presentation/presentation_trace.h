#pragma once

#include <string>
#include <string_view>

#include "engine/math.h"

namespace presentation {

// One line in the run's transcript, so that a traced run shows when each
// change of the sky and the weather landed.
void trace(std::string_view category, std::string_view text);

// Shortest text that reads back as the same number: 0.5, 1, 0.65882355.
std::string number(float value);
std::string colour(const engine::Color& c);  // "#RRGGBBAA"

}  // namespace presentation
