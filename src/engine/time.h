#pragma once

#include <cstdint>

#include "engine/ticks.h"

namespace engine {

// The engine's clocks, in whole ticks. Scaled time follows the time scale and
// is clamped per frame to the maximum frame delta; real time is the caller's
// frame time as given. The seconds accessors read the same ticks.
class FrameClock {
  public:
    static constexpr double kDefaultFixedStep = 0.02;
    static constexpr double kDefaultMaximumDelta = 1.0 / 3.0;

    FrameClock();

    // Advances one frame by the real time elapsed; returns the scaled delta.
    Ticks beginFrame(Ticks realDelta);

    Ticks timeTicks() const { return time_; }
    Ticks deltaTicks() const { return inFixedStep_ ? fixedStep_ : delta_; }
    Ticks realtimeTicks() const { return realtime_; }
    Ticks fixedStepTicks() const { return fixedStep_; }

    double time() const { return toSeconds(time_); }
    double deltaTime() const { return toSeconds(deltaTicks()); }
    double unscaledDeltaTime() const { return toSeconds(unscaledDelta_); }
    double realtimeSinceStartup() const { return toSeconds(realtime_); }
    double fixedStep() const { return toSeconds(fixedStep_); }
    double fixedTime() const { return toSeconds(fixedTime_); }
    double timeScale() const { return timeScale_; }
    double maximumDeltaTime() const { return toSeconds(maximumDelta_); }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    void setTimeScale(double scale) { timeScale_ = scale > 0 ? scale : 0; }
    void setFixedStep(double seconds);
    void setMaximumDeltaTime(double seconds);

    // Fixed steps owed for the scaled time that has passed; consumes them.
    int takeFixedSteps();
    void setInFixedStep(bool in) { inFixedStep_ = in; }
    void advanceFixedTime() { fixedTime_ += fixedStep_; }

  private:
    Ticks time_{0};
    Ticks delta_{0};
    Ticks unscaledDelta_{0};
    Ticks realtime_{0};
    Ticks fixedTime_{0};
    Ticks fixedAccumulator_{0};
    Ticks fixedStep_;
    Ticks maximumDelta_;
    double timeScale_ = 1;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

// The game-facing view of the running engine's clock.
struct Time {
    static float time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static int64_t frameCount();
};

}  // namespace engine
