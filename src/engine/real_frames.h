#pragma once

#include <chrono>

#include "engine/ticks.h"

namespace engine {

// Real frames as the game clock takes them. Each reading is measured from one
// origin and each frame is the difference of two readings in whole ticks, so
// what a frame's rounding drops the next one picks up: over any run the
// frames add up to the real time that passed, to the tick.
class RealFrames {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RealFrames(Clock::time_point origin) : origin_(origin) {}

    // The real time since the last frame (or since the origin).
    Ticks next(Clock::time_point now) {
        const Ticks at = since(now);
        const Ticks frame = at > last_ ? at - last_ : Ticks{0};
        if (at > last_) last_ = at;
        return frame;
    }
    // Lets the time up to `now` pass without a frame (a minimised window).
    void skipTo(Clock::time_point now) {
        if (since(now) > last_) last_ = since(now);
    }

  private:
    Ticks since(Clock::time_point t) const { return std::chrono::duration_cast<Ticks>(t - origin_); }

    Clock::time_point origin_;
    Ticks last_{0};
};

}  // namespace engine
