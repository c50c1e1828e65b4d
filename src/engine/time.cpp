/*
 * Turns real frame times into game time. beginFrame clamps and scales a frame's delta and also
 * banks it, and takeFixedSteps then pays the bank out in fixed steps, so it belongs after
 * beginFrame in a frame. The static Time functions read the current engine's clock and narrow its
 * values to float.
 */
#include "engine/time.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace engine {

FrameClock::FrameClock()
    : fixedStep_(ticksFromSeconds(kDefaultFixedStep)),
      maximumDelta_(ticksFromSeconds(kDefaultMaximumDelta)) {}

void FrameClock::setFixedStep(double seconds) {
    Ticks step = ticksFromSeconds(seconds);
    // Checked after rounding, so a positive value under half a tick also gets the default. With a
    // step of zero the loop in takeFixedSteps would not drain the bank.
    fixedStep_ = step.count() > 0 ? step : ticksFromSeconds(kDefaultFixedStep);
}

void FrameClock::setMaximumDeltaTime(double seconds) {
    Ticks most = ticksFromSeconds(seconds);
    maximumDelta_ = most.count() > 0 ? most : ticksFromSeconds(kDefaultMaximumDelta);
}

Ticks FrameClock::beginFrame(Ticks realDelta) {
    if (realDelta.count() < 0) realDelta = Ticks{0};
    ++frameCount_;
    unscaledDelta_ = realDelta;
    realtime_ += realDelta;
    // At the usual scales (0.5, 2) a frame of whole ticks scales to whole ticks.
    const double scaled = static_cast<double>(std::min(realDelta, maximumDelta_).count()) * timeScale_;
    // With the default maximum, 0.5 s of real time at scale 2 is cut to 1/3 s and becomes 2/3 s of
    // game time. The upper cut keeps llround within int64 at huge scales.
    delta_ = Ticks{std::llround(std::min(scaled, kLongestSeconds * static_cast<double>(kTicksPerSecond)))};
    time_ += delta_;
    fixedAccumulator_ += delta_;
    return delta_;
}

int FrameClock::takeFixedSteps() {
    // Fixed steps are in game time: at time scale 2 twice as many run per real second.
    int steps = 0;
    // 2/3 s in the bank gives 33 steps of 0.02 s and leaves about 0.0067 s for later frames. Time
    // beyond 1000 steps also stays banked.
    while (fixedAccumulator_ >= fixedStep_ && steps < 1000) {
        fixedAccumulator_ -= fixedStep_;
        ++steps;
    }
    return steps;
}

float Time::time() {
    return static_cast<float>(Engine::current().clock().time());
}
float Time::deltaTime() {
    return static_cast<float>(Engine::current().clock().deltaTime());
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::current().clock().unscaledDeltaTime());
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::current().clock().realtimeSinceStartup());
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Engine::current().clock().fixedStep());
}
float Time::timeScale() {
    return static_cast<float>(Engine::current().clock().timeScale());
}
void Time::setTimeScale(float scale) {
    Engine::current().clock().setTimeScale(scale);
}
int64_t Time::frameCount() {
    return Engine::current().clock().frameCount();
}

}  // namespace engine
