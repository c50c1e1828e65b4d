/*
 * Checks the two ways in which later work comes back to the main thread: calls queued for a later
 * frame, and tasks that a routine awaits or that carry continuations. The fixture supplies the
 * current engine, and nothing queued or awaited moves on until a test steps its frames.
 * Continuations are the exception, since they run inside the call that settles the task.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/main_thread_queue.h"
#include "platform/task.h"
#include "support/engine_fixture.h"

using platform::Task;
using platform::TaskSource;
using testing_support::EngineFixture;

namespace {

class Awaiter : public engine::Component {
    COACHLINE_COMPONENT(Awaiter)
  public:
    std::vector<std::string> reached;
    // Records each stage, so a test can tell waiting from resumed. A failed or canceled task
    // arrives as an exception at co_await, which is why the await sits inside the try.
    engine::Routine awaitValue(Task<int> task) {
        reached.push_back("asked");
        try {
            int v = co_await task;
            reached.push_back("value " + std::to_string(v));
        } catch (const platform::TaskError& e) {
            reached.push_back(std::string("error ") + e.what());
        }
    }
};

using TaskQueueTest = EngineFixture;

TEST_F(TaskQueueTest, PostedCallsRunFramesLaterInPostingOrderNeverInsideTheCall) {
    platform::MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.post(2, [&] { ran.push_back("b"); });
    queue.post(1, [&] { ran.push_back("a"); });
    // A delay of 0 counts as 1, so this runs in the first frame, after "a", which was posted
    // earlier.
    queue.post(0, [&] { ran.push_back("a2"); });  // at least one frame
    queue.post(2, [&] {
        ran.push_back("c");
        // Posted while frame 2 is running with a delay of 1, so it belongs to frame 3 and not to
        // the pass in progress.
        queue.post(1, [&] { ran.push_back("d"); });
    });
    EXPECT_TRUE(ran.empty());
    stepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a2"}));
    stepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a2", "b", "c"}));
    stepFrames(1);
    EXPECT_EQ(ran.back(), "d");
    EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(TaskQueueTest, CallsMeantForAnEngineThatShutDownAreDropped) {
    platform::MainThreadQueue queue;
    int ran = 0;
    {
        engine::Engine other;  // current while it lives
        queue.post(1, [&] { ++ran; });
    }
    // The two calls add different amounts, so the total tells which ran: 10 means this one alone,
    // 11 would mean both.
    queue.post(1, [&] { ran += 10; });
    stepFrames(3);
    EXPECT_EQ(ran, 10);
}

TEST_F(TaskQueueTest, ARoutineResumesAfterItsTaskEndsAndSeesFailuresAsErrors) {
    struct Case {
        const char* name;
        std::function<void(TaskSource<int>&)> settle;
        std::string reached;
    };
    const Case cases[] = {
        {"completed", [](TaskSource<int>& s) { s.complete(7); }, "value 7"},
        {"faulted", [](TaskSource<int>& s) { s.fail("no network"); }, "error no network"},
        {"canceled", [](TaskSource<int>& s) { s.cancel(); }, "error The operation was canceled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& a = make(c.name).add<Awaiter>();
        TaskSource<int> source;
        a.startRoutine(a.awaitValue(source.task()));
        // Two frames pass with the task still open, which shows that the routine waits and does
        // not poll itself to an end.
        stepFrames(2);
        EXPECT_EQ(a.reached, std::vector<std::string>{"asked"});
        c.settle(source);
        c.settle(source);  // a task settles once
        stepFrames(1);
        EXPECT_EQ(a.reached, (std::vector<std::string>{"asked", c.reached}));
    }
}

TEST_F(TaskQueueTest, ContinuationsRunWhenTheTaskSettlesOrAtOnceWhenItAlreadyHas) {
    TaskSource<> source;
    std::vector<std::string> ran;
    Task<> task = source.task();
    task.then([&](const Task<>& t) { ran.push_back(t.isFaulted() ? "first: " + t.error() : "first"); });
    EXPECT_TRUE(ran.empty());
    // No frame is stepped between this and the check, so the continuation must have run within
    // fail itself.
    source.fail("boom");
    EXPECT_EQ(ran, std::vector<std::string>{"first: boom"});
    task.then([&](const Task<>&) { ran.push_back("late"); });
    EXPECT_EQ(ran.back(), "late");
    EXPECT_TRUE(Task<>().isDone()) << "a task that was never started counts as completed";
    EXPECT_TRUE(Task<>().succeeded());
}

}  // namespace
