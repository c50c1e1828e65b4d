#include "engine/time.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

double FrameClock::beginFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    ++frameCount_;
    unscaledDelta_ = realDelta;
    realtime_ += realDelta;
    delta_ = std::min(realDelta, maximumDelta_) * timeScale_;
    time_ += delta_;
    fixedAccumulator_ += delta_;
    return delta_;
}

int FrameClock::takeFixedSteps() {
    // Fixed steps are in game time: at time scale 2 twice as many run per real second.
    int steps = 0;
    // The small tolerance keeps float noise from dropping a step at exact multiples.
    while (fixedAccumulator_ + 1e-9 >= fixedStep_ && steps < 1000) {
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
