// Game time is kept in whole ticks: waits, delayed calls and repeats come due
// on the very frame that reaches their time, at any frame rate that divides a
// tick second and at any of the usual time scales, and never drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "engine/real_frames.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

const Ticks kSecond{kTicksPerSecond};

// Notes the game time of each step it reaches.
class Timekeeper : public Component {
    COACHLINE_COMPONENT(Timekeeper)
  public:
    std::vector<Ticks> resumed;
    std::vector<Ticks> ticked;
    std::vector<Ticks> rescheduled;
    int fixedSteps = 0;

    template <class Seconds>
    Routine waitFor(Seconds seconds) {
        co_await wait(seconds);
        resumed.push_back(now());
    }
    void tick() { ticked.push_back(now()); }
    // Schedules itself again from inside its own call, as the day city's timer does.
    void again() {
        rescheduled.push_back(now());
        invoke("again", 1);
    }

    static void describe(Layout<Timekeeper>& l) {
        l.op("tick", &Timekeeper::tick);
        l.op("again", &Timekeeper::again);
    }

  protected:
    void fixedUpdate() override { ++fixedSteps; }

  private:
    static Ticks now() { return Engine::current().clock().timeTicks(); }
};

class GameTimeTest : public EngineFixture {
  protected:
    Timekeeper& keeper() { return make("keeper").add<Timekeeper>(); }
    // Steps whole frames until `done` holds, at most `limit` frames; the frames it took.
    template <class Done>
    int64_t stepUntil(Done done, Ticks frame, int64_t limit) {
        int64_t frames = 0;
        while (!done() && frames < limit) {
            engine.step(frame);
            ++frames;
        }
        return frames;
    }
};

TEST_F(GameTimeTest, WaitsAndRepeatsAreExactAtEveryFrameRateAndTimeScale) {
    for (double fps : {30.0, 50.0, 60.0, 64.0, 120.0, 144.0}) {
        for (float scale : {0.5f, 1.0f, 2.0f}) {
            SCOPED_TRACE(std::to_string(fps) + " fps at time scale " + std::to_string(scale));
            Time::setTimeScale(scale);
            const Ticks frame = frameTicks(fps);
            auto& k = keeper();
            stepFrames(1, fps);  // its start
            const Ticks start = engine.clock().timeTicks();
            const int fixedBefore = k.fixedSteps;

            k.startRoutine(k.waitFor(1));
            stepUntil([&] { return !k.resumed.empty(); }, frame, 100000);
            ASSERT_EQ(k.resumed.size(), 1u);
            EXPECT_EQ(k.resumed[0] - start, kSecond) << "resumed on the first frame a second had passed";
            EXPECT_EQ(k.fixedSteps - fixedBefore, 50) << "the physics step stays 0.02 s of game time";

            const Ticks repeatsFrom = engine.clock().timeTicks();
            k.invokeRepeating("tick", 1, 1);
            k.invoke("again", 1);
            stepUntil([&] { return k.ticked.size() >= 3600 && k.rescheduled.size() >= 3600; }, frame,
                      100'000'000);
            ASSERT_EQ(k.ticked.size(), 3600u);
            ASSERT_EQ(k.rescheduled.size(), 3600u);
            EXPECT_EQ(k.ticked.back() - repeatsFrom, 3600 * kSecond);
            EXPECT_EQ(k.rescheduled.back() - repeatsFrom, 3600 * kSecond);

            k.object().destroy();
            stepFrames(1, fps);
        }
    }
    Time::setTimeScale(1);
}

TEST_F(GameTimeTest, WaitsWrittenAsFloatsMeanTheirDecimals) {
    struct Case {
        float seconds;
        int frames;  // at 60 fps
    };
    for (Case c : {Case{0.1f, 6}, {0.05f, 3}, {0.3f, 18}, {1.7f, 102}, {22.4f, 1344}}) {
        SCOPED_TRACE(c.seconds);
        auto& k = keeper();
        stepFrames(1);
        k.startRoutine(k.waitFor(c.seconds));
        EXPECT_EQ(stepUntil([&] { return !k.resumed.empty(); }, frameTicks(60), 100000), c.frames);
        k.object().destroy();
        stepFrames(1);
    }
}

// At a frame rate that does not divide a tick second a due time falls inside
// a frame: the call comes on the first frame after it, and a repeat keeps
// its beat from the due time instead of adding a frame's lateness each time.
TEST_F(GameTimeTest, AtOtherFrameRatesCallsComeOnTheFirstFrameAfterTheirTimeAndDoNotDrift) {
    for (double fps : {59.94, 165.0}) {
        SCOPED_TRACE(fps);
        const Ticks frame = frameTicks(fps);
        auto& k = keeper();
        stepFrames(1, fps);
        const Ticks start = engine.clock().timeTicks();
        k.startRoutine(k.waitFor(2.5));
        k.invoke("again", 1);
        stepUntil([&] { return k.rescheduled.size() >= 600; }, frame, 10'000'000);
        ASSERT_EQ(k.resumed.size(), 1u);
        EXPECT_GE(k.resumed[0] - start, kSecond * 5 / 2);
        EXPECT_LT(k.resumed[0] - start - frame, kSecond * 5 / 2);
        ASSERT_EQ(k.rescheduled.size(), 600u);
        EXPECT_GE(k.rescheduled.back() - start, 600 * kSecond);
        EXPECT_LT(k.rescheduled.back() - start - frame, 600 * kSecond);
        k.object().destroy();
        stepFrames(1, fps);
    }
}

// The window's frames are readings of a nanosecond clock, into which no frame
// of 1/60 s fits. Taken from one origin they add up to the real time that
// passed, to the tick, and the game clock takes them as they come: a 1-s
// repeat runs on the first frame at or after each of its seconds, every time.
TEST_F(GameTimeTest, TheWindowsRealFramesFeedTheClockWithNothingLostOrGained) {
    using std::chrono::nanoseconds;
    const std::vector<std::vector<int64_t>> frameLengths = {
        {16'666'667},                         // a 60 Hz display
        {6'944'444, 7'100'000, 6'790'001},    // 144 Hz, unsteady
        {33'000'001, 4'999'999, 16'000'003},  // whatever the desktop allows
    };
    for (const auto& lengths : frameLengths) {
        SCOPED_TRACE(lengths.front());
        auto& k = keeper();
        stepFrames(1);
        const Ticks gameStart = engine.clock().timeTicks();
        const Ticks realStart = engine.clock().realtimeTicks();
        const RealFrames::Clock::time_point origin{};
        RealFrames frames(origin);
        auto reading = origin;
        Ticks longest{0};
        k.invokeRepeating("tick", 1, 1);
        for (size_t i = 0; k.ticked.size() < 600 && i < 1'000'000; ++i) {
            reading += nanoseconds(lengths[i % lengths.size()]);
            const Ticks frame = frames.next(reading);
            longest = std::max(longest, frame);
            engine.step(frame);
        }
        const Ticks real = std::chrono::duration_cast<Ticks>(reading - origin);
        EXPECT_EQ(engine.clock().realtimeTicks() - realStart, real);
        EXPECT_EQ(engine.clock().timeTicks() - gameStart, real);
        ASSERT_EQ(k.ticked.size(), 600u);
        for (size_t n = 0; n < k.ticked.size(); ++n) {
            const Ticks late = k.ticked[n] - gameStart - static_cast<int64_t>(n + 1) * kSecond;
            ASSERT_GE(late, Ticks{0}) << "repeat " << n;
            ASSERT_LT(late, longest) << "repeat " << n;
        }
        // A minimised window lets the time pass unseen: the next frame is only its own length.
        frames.skipTo(reading + std::chrono::seconds(5));
        const Ticks afterSkip = frames.next(reading + std::chrono::seconds(5) + nanoseconds(16'666'667));
        EXPECT_LE(std::chrono::abs(afterSkip - std::chrono::duration_cast<Ticks>(nanoseconds(16'666'667))),
                  Ticks{1});
        k.object().destroy();
        stepFrames(1);
    }
}

TEST_F(GameTimeTest, TicksConvertWithoutOverflowOrSurprises) {
    EXPECT_EQ(frameTicks(60) * 60, kSecond);
    EXPECT_EQ(frameTicks(144) * 144, kSecond);
    EXPECT_EQ(frameTicks(0), frameTicks(60));
    EXPECT_EQ(toTicks(0.1f) * 10, kSecond);
    EXPECT_EQ(toTicks(-1), -kSecond);
    EXPECT_EQ(toTicks(std::numeric_limits<double>::quiet_NaN()), Ticks{0});
    EXPECT_EQ(toTicks(1e300), toTicks(kLongestSeconds));
    EXPECT_EQ(toTicks(-std::numeric_limits<float>::infinity()), toTicks(-kLongestSeconds));
    EXPECT_LT(toTicks(kLongestSeconds).count(), std::numeric_limits<int64_t>::max() / 4);
}

}  // namespace
