#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks. Scaled time follows the time scale and is clamped per
// frame to the maximum frame delta; real time is the caller's frame time as
// given. Times are kept in double so that long runs keep their precision.
class FrameClock {
  public:
    static constexpr double kDefaultFixedStep = 0.02;
    static constexpr double kDefaultMaximumDelta = 1.0 / 3.0;

    // Advances one frame by the real time elapsed; returns the scaled delta.
    double beginFrame(double realDelta);

    double time() const { return time_; }
    double deltaTime() const { return inFixedStep_ ? fixedStep_ : delta_; }
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double realtimeSinceStartup() const { return realtime_; }
    double fixedStep() const { return fixedStep_; }
    double fixedTime() const { return fixedTime_; }
    double timeScale() const { return timeScale_; }
    double maximumDeltaTime() const { return maximumDelta_; }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void setFixedStep(double step) { fixedStep_ = step > 0 ? step : kDefaultFixedStep; }
    void setMaximumDeltaTime(double d) { maximumDelta_ = d > 0 ? d : kDefaultMaximumDelta; }

    // Fixed steps owed for the scaled time that has passed; consumes them.
    int takeFixedSteps();
    void setInFixedStep(bool in) { inFixedStep_ = in; }
    void advanceFixedTime() { fixedTime_ += fixedStep_; }

  private:
    double time_ = 0;
    double delta_ = 0;
    double unscaledDelta_ = 0;
    double realtime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    double fixedStep_ = kDefaultFixedStep;
    double timeScale_ = 1;
    double maximumDelta_ = kDefaultMaximumDelta;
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
