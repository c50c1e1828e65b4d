/*
 * Checks how routines and delayed calls of a component are resumed, stopped and dropped as frames
 * go by. startRoutine runs a routine at once up to its first wait; from then on the engine's
 * frames resume it, and the Stepper that owns it notes how far it came. Tests step a chosen
 * stretch of real time and compare those notes, in places with the scheduler's count of running
 * routines.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Records what its routines reached, so a test can see which steps ran.
class Stepper : public Component {
    COACHLINE_COMPONENT(Stepper)
  public:
    std::vector<std::string> reached;
    int delayedCalls = 0;

    Routine scaled(double seconds) {
        co_await wait(seconds);
        reached.push_back("scaled");
    }
    Routine realtime(double seconds) {
        co_await waitRealtime(seconds);
        reached.push_back("realtime");
    }
    Routine frames() {
        co_await nextFrame();
        reached.push_back("next");
        co_await endOfFrame();
        reached.push_back("end");
    }
    // The routine keeps a reference, not a copy, so the caller's flag must outlive it.
    Routine untilFlag(const bool& flag) {
        co_await until([&flag] { return flag; });
        reached.push_back("until");
    }
    Routine outer() {
        reached.push_back("outer-start");
        // The wait inside inner holds up outer as well, which goes on only once inner has
        // finished.
        co_await inner();
        reached.push_back("outer-end");
    }
    Routine inner() {
        co_await wait(1);
        reached.push_back("inner");
    }
    Routine stopsItself() {
        reached.push_back("before");
        // Does not cut off the step that is running: the code goes on to the next co_await and
        // ends there, so "after" is not reached.
        stopAllRoutines();
        reached.push_back("same-step");
        co_await wait(0.1);
        reached.push_back("after");
    }
    void tick() { ++delayedCalls; }

    // Makes tick callable by name; invoke with a name that is not registered here ends in a logged
    // error.
    static void describe(Layout<Stepper>& l) { l.op("tick", &Stepper::tick); }
};

class RoutineTest : public EngineFixture {
  protected:
    Stepper& stepper(std::string name = "stepper") { return make(std::move(name)).add<Stepper>(); }
};

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScale) {
    struct Case {
        double timeScale;
        double realSeconds;
        bool reached;
    };
    // Game time is real time multiplied by the scale: at scale 2, 0.45 s gives 0.9 and misses the
    // 1 s wait, while 0.55 s gives 1.1 and reaches it. At scale 0 it never comes due.
    for (const Case& c : {Case{1, 0.9, false}, Case{1, 1.1, true}, Case{2, 0.45, false}, Case{2, 0.55, true},
                          Case{0, 10, false}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
        auto& s = stepper();
        Time::setTimeScale(static_cast<float>(c.timeScale));
        s.startRoutine(s.scaled(1));
        stepSeconds(c.realSeconds);
        EXPECT_EQ(!s.reached.empty(), c.reached);
        Time::setTimeScale(1);
        s.object().destroy();
        stepFrames(1);
    }
}

TEST_F(RoutineTest, RealtimeWaitsIgnoreTheTimeScale) {
    auto& s = stepper();
    // Game time stands still at this scale, so only real seconds can end the wait.
    Time::setTimeScale(0);
    s.startRoutine(s.realtime(1));
    stepSeconds(0.9);
    EXPECT_TRUE(s.reached.empty());
    stepSeconds(0.2);
    EXPECT_EQ(s.reached, std::vector<std::string>{"realtime"});
}

TEST_F(RoutineTest, FrameAndConditionWaits) {
    auto& s = stepper();
    bool flag = false;
    s.startRoutine(s.frames());
    s.startRoutine(s.untilFlag(flag));
    EXPECT_TRUE(s.reached.empty());
    stepFrames(1);
    // One frame serves both waits: the routine resumes during it, then again at its end.
    EXPECT_EQ(s.reached, (std::vector<std::string>{"next", "end"}));
    stepFrames(3);
    flag = true;
    stepFrames(1);
    EXPECT_EQ(s.reached.back(), "until");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAStep) {
    auto& s = stepper();
    s.startRoutine(s.outer());
    EXPECT_EQ(s.reached, std::vector<std::string>{"outer-start"});
    stepSeconds(1.1);
    EXPECT_EQ(s.reached, (std::vector<std::string>{"outer-start", "inner", "outer-end"}));
    // Neither outer nor the inner routine it awaited is left in the scheduler.
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppingAllEndsOnlyThatComponentsRoutinesAndKeepsDelayedCalls) {
    auto& a = stepper("a");
    auto& b = stepper("b");
    a.startRoutine(a.scaled(1));
    b.startRoutine(b.scaled(1));
    // Scheduled before the stop, so it would be lost if stopping routines also cancelled delayed
    // calls.
    a.invoke("tick", 0.5f);
    a.stopAllRoutines();
    stepSeconds(1.2);
    EXPECT_TRUE(a.reached.empty());
    EXPECT_EQ(b.reached, std::vector<std::string>{"scaled"});
    EXPECT_EQ(a.delayedCalls, 1);
}

TEST_F(RoutineTest, ARoutineThatStopsItsOwnerEndsAtItsNextWait) {
    auto& s = stepper();
    // A second routine of the same owner: "scaled" missing from the notes shows that it was
    // stopped too.
    s.startRoutine(s.scaled(0.5));
    s.startRoutine(s.stopsItself());
    stepSeconds(1);
    EXPECT_EQ(s.reached, (std::vector<std::string>{"before", "same-step"}));
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesOfHiddenOrDestroyedObjectsNeverResume) {
    auto& hidden = stepper("hidden");
    auto& destroyed = stepper("destroyed");
    // Taken before the destruction, because the plain reference must not be used once the object
    // is gone.
    Ref<Stepper> gone(destroyed);
    hidden.startRoutine(hidden.scaled(0.5));
    // This one is suspended inside inner, so the test also covers a routine that is waiting on
    // another.
    hidden.startRoutine(hidden.outer());
    destroyed.startRoutine(destroyed.scaled(0.5));
    destroyed.startRoutine(destroyed.outer());
    hidden.object().hide();
    destroyed.object().destroy();
    stepSeconds(2);
    EXPECT_EQ(hidden.reached, std::vector<std::string>{"outer-start"});
    EXPECT_FALSE(gone);
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
    // Showing the object again does not bring its routines back.
    hidden.object().show();
    stepSeconds(2);
    EXPECT_EQ(hidden.reached, std::vector<std::string>{"outer-start"});
}

TEST_F(RoutineTest, DelayedCallsFireAfterTheirDelayInScaledTimeAndCanBeCancelled) {
    auto& s = stepper();
    s.invoke("tick", 1);
    stepSeconds(0.95);
    EXPECT_EQ(s.delayedCalls, 0);
    stepSeconds(0.1);
    EXPECT_EQ(s.delayedCalls, 1);

    Time::setTimeScale(0.5f);
    s.invoke("tick", 1);
    // At half scale the 1 s delay takes 2 s of real time: 1.5 s gives 0.75 and is too early, and
    // 0.6 s more gives 1.05.
    stepSeconds(1.5);
    EXPECT_EQ(s.delayedCalls, 1);
    stepSeconds(0.6);
    EXPECT_EQ(s.delayedCalls, 2);
    Time::setTimeScale(1);

    s.invoke("tick", 1);
    EXPECT_TRUE(s.isInvoking("tick"));
    s.cancelInvoke("tick");
    // Asked without a name, this covers any delayed call still pending on the component.
    EXPECT_FALSE(s.isInvoking());
    stepSeconds(2);
    EXPECT_EQ(s.delayedCalls, 2);

    s.invokeRepeating("tick", 0.5f, 0.5f);
    stepSeconds(2.05);
    // The repeats come at 0.5, 1, 1.5 and 2 s, four calls on top of the earlier two.
    EXPECT_EQ(s.delayedCalls, 6);
}

TEST_F(RoutineTest, ADelayedCallToAMissingOperationLogsAndGoesOn) {
    auto& s = stepper();
    s.invoke("nosuch", 0.1f);
    stepSeconds(0.5);
    EXPECT_TRUE(log.contains("Stepper has no operation \"nosuch\""));
}

TEST_F(RoutineTest, AWaitOfZeroSecondsResumesOnTheNextFrame) {
    auto& s = stepper();
    s.startRoutine(s.scaled(0));
    // Even a zero wait suspends, so nothing after it runs inside startRoutine.
    EXPECT_TRUE(s.reached.empty());
    stepFrames(1);
    EXPECT_EQ(s.reached.size(), 1u);
}

}  // namespace
