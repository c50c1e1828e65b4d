#pragma once

#include <chrono>
#include <cstdint>
#include <type_traits>

namespace engine {

// Game time is counted in whole ticks of 1/705,600,000 s. Every common frame
// rate (24, 25, 30, 48, 50, 60, 64, 72, 75, 90, 100, 120, 128, 144, 180, 240)
// and the physics step of 0.02 s is a whole number of ticks, so frames add
// up to whole seconds with nothing lost, and a due time is met on the very
// frame that reaches it. An int64 of ticks spans about 400 years.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 705'600'000>>;

inline constexpr int64_t kTicksPerSecond = Ticks::period::den;
// Longer waits and delays are cut to this (a century): far beyond any game, and
// a clock plus one of them never overflows.
inline constexpr double kLongestSeconds = 100.0 * 365.25 * 86400.0;

// Seconds as the nearest whole tick; NaN reads as 0, and magnitudes beyond
// the longest wait are cut to it.
Ticks ticksFromSeconds(double seconds);
// A float delay means the decimal it is written as (0.1f is 0.1 s, not
// 0.100000001 s), so it is read through its shortest decimal form.
Ticks ticksFromSeconds(float seconds);

template <class Seconds>
requires std::is_arithmetic_v<Seconds> Ticks toTicks(Seconds seconds) {
    if constexpr (std::is_same_v<Seconds, float>)
        return ticksFromSeconds(seconds);
    else
        return ticksFromSeconds(static_cast<double>(seconds));
}

// The frame length at a frame rate (60 when it is not positive).
Ticks frameTicks(double fps);

inline double toSeconds(Ticks t) {
    return static_cast<double>(t.count()) / static_cast<double>(kTicksPerSecond);
}

}  // namespace engine
