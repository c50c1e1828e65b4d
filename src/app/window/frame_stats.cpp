/*
 * Adds up frame times and, once they reach half a second, publishes their averages and the slowest
 * one, then starts again.
 */
#include "app/window/frame_stats.h"

#include <algorithm>

namespace app::window {

void FrameStats::frame(double seconds) {
    if (seconds < 0) return;
    windowTime_ += seconds;
    ++windowFrames_;
    worst_ = std::max(worst_, seconds * 1000);
    // 25 frames of 20 ms give 50 fps.
    if (windowTime_ >= 0.5) {
        fps_ = windowFrames_ / windowTime_;
        ms_ = windowTime_ * 1000 / windowFrames_;
        worstShown_ = worst_;
        windowTime_ = 0;
        windowFrames_ = 0;
        worst_ = 0;
    }
}

}  // namespace app::window
