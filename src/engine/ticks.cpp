/*
 * Converts seconds and frame rates to whole ticks, bounding the input before rounding.
 */
#include "engine/ticks.h"

#include <charconv>
#include <cmath>

namespace engine {

Ticks ticksFromSeconds(double seconds) {
    if (std::isnan(seconds)) return Ticks{0};
    if (seconds > kLongestSeconds) seconds = kLongestSeconds;
    if (seconds < -kLongestSeconds) seconds = -kLongestSeconds;
    return Ticks{std::llround(seconds * static_cast<double>(kTicksPerSecond))};
}

// Goes through the shortest decimal text, so 0.1f converts as 0.1 and not as 0.100000001.
Ticks ticksFromSeconds(float seconds) {
    if (!std::isfinite(seconds)) return ticksFromSeconds(static_cast<double>(seconds));
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, seconds);
    double decimal = 0;
    std::from_chars(text, written.ptr, decimal);
    return ticksFromSeconds(decimal);
}

Ticks frameTicks(double fps) {
    // Written as a negation so that NaN also falls back to 60.
    if (!(fps > 0)) fps = 60;
    Ticks frame = ticksFromSeconds(1.0 / fps);
    return frame.count() > 0 ? frame : Ticks{1};
}

}  // namespace engine
