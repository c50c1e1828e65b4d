/*
 * Checks the one-time Firebase start-up check: its outcome, the event it raises and the routines
 * that wait for it. Adding the initializer to an object starts the check, and stepping frames lets
 * it finish. The tests then read its status, task and log lines. The instance, the awaited task
 * and the event are reached through the class, not an object, so a test that subscribes must also
 * unsubscribe.
 */
#include <gtest/gtest.h>

#include <thread>

#include "services/fire_base_initializer.h"
#include "services/services_fixture.h"

using testing_support::ServicesFixture;

namespace {

// Stands in for a component that holds back until the check is over; released turns true only once
// the wait has ended.
class Waiter : public engine::Component {
    COACHLINE_COMPONENT(Waiter)
  public:
    bool released = false;
    engine::Routine waitForCheck() {
        co_await FireBaseInitializer::WaitForFirebaseInitializedAsync();
        released = true;
    }
};

class FireBaseInitializerTest : public ServicesFixture {
  protected:
    // The event outlives the test and its handler captures this fixture, so a handler left behind
    // would count into a destroyed object.
    ~FireBaseInitializerTest() override { FireBaseInitializer::OnFirebaseInitialized.remove(subscription_); }
    FireBaseInitializer& initializer(const std::string& name = "Firebase") {
        return make(name).add<FireBaseInitializer>();
    }
    void countRaises() {
        subscription_ = FireBaseInitializer::OnFirebaseInitialized.add([this] { ++raisedInitialized; });
    }
    int raisedInitialized = 0;

  private:
    int subscription_ = 0;
};

TEST_F(FireBaseInitializerTest, ASuccessfulCheckSwitchesCollectionOnAndRaisesOnce) {
    countRaises();
    auto& init = initializer();
    EXPECT_EQ(init._dependencyStatus, platform::DependencyStatus::UnavailableOther)
        << "before the check ends";
    EXPECT_FALSE(init._initializeTask.isDone());
    stepFrames(5);
    EXPECT_TRUE(init._initializeTask.succeeded());
    EXPECT_EQ(init._dependencyStatus, platform::DependencyStatus::Available);
    EXPECT_TRUE(init.FirebaseInitialized);
    EXPECT_TRUE(online().analytics().collectionEnabled());
    EXPECT_EQ(raisedInitialized, 1);
    EXPECT_EQ(log.count("[Firebase] Initialized successfully."), 1);

    // The event count must stay at 1, because the second initializer neither repeats the check nor
    // raises again.
    initializer("Second");
    stepFrames(5);
    EXPECT_EQ(raisedInitialized, 1) << "a second initializer checks nothing";
}

TEST_F(FireBaseInitializerTest, AnUnavailablePlatformIsLoggedByNameAndStillReleasesWaiters) {
    countRaises();
    // Set before start() and before the initializer is made, so that the check meets this outcome.
    settings.services.dependencyStatus = platform::DependencyStatus::UnavailableMissing;
    start();
    auto& init = initializer();
    auto& waiter = make("Waiter").add<Waiter>();
    waiter.startRoutine(waiter.waitForCheck());
    stepFrames(5);
    EXPECT_TRUE(waiter.released);
    // The task succeeds because the check itself ran to its end; whether Firebase can be used is
    // told by FirebaseInitialized.
    EXPECT_TRUE(init._initializeTask.succeeded());
    EXPECT_FALSE(init.FirebaseInitialized);
    EXPECT_EQ(init._dependencyStatus, platform::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{"[Firebase] Could not resolve dependencies: UnavailableMissing"});
    EXPECT_FALSE(online().analytics().collectionEnabled());
    EXPECT_EQ(raisedInitialized, 0);
}

TEST_F(FireBaseInitializerTest, AnErrorThrownDuringTheCheckEndsTheTaskFailed) {
    settings.services.dependencyCheckError = "store services crashed";
    start();
    auto& init = initializer();
    stepFrames(5);
    // An error thrown in the check fails the task and keeps its text, unlike an unavailable
    // platform, which counts as a finished check.
    EXPECT_TRUE(init._initializeTask.isFaulted());
    EXPECT_EQ(init._initializeTask.error(), "store services crashed");
    EXPECT_FALSE(init.FirebaseInitialized);
}

TEST_F(FireBaseInitializerTest, ASecondInitializerRemovesItsObjectAndTheFirstCheckIsTheOneAwaited) {
    auto& first = initializer("First");
    initializer("Second");
    stepFrames(1);
    EXPECT_FALSE(find("Second")) << "the newcomer's object is gone";
    EXPECT_EQ(FireBaseInitializer::Instance.get(), &first);
    // Waiters are handed the first initializer's task, so the newcomer cannot leave them waiting
    // on a check that never runs.
    EXPECT_TRUE(FireBaseInitializer::WaitForFirebaseInitializedAsync().sameAs(first._initializeTask));
}

TEST_F(FireBaseInitializerTest, AWaiterAskingBeforeAnyInitializerStartedContinuesAtOnce) {
    auto& waiter = make("Waiter").add<Waiter>();
    waiter.startRoutine(waiter.waitForCheck());
    // No frame is stepped before this, so the wait must have ended within startRoutine() itself.
    EXPECT_TRUE(waiter.released);
}

TEST_F(FireBaseInitializerTest, ACheckAlreadyStartedRunsToItsEndWhenItsObjectGoesAway) {
    auto& init = initializer();
    // The task is copied because init must not be used once its object is destroyed; the copy
    // still reports how the check ended.
    auto task = init._initializeTask;
    init.object().destroy();
    stepFrames(5);
    EXPECT_TRUE(task.succeeded());
    EXPECT_TRUE(log.contains("[Firebase] Initialized successfully."));
}

TEST(FirebaseInitializedEvent, SubscribersMayBeAddedAndRemovedFromManyThreadsAtOnce) {
    engine::AtomicEvent<> event;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each thread keeps 500 handlers and removes as many again, so additions and removals
            // from four threads overlap.
            for (int i = 0; i < 500; ++i) {
                int kept = event.add([&] { ++calls; });
                int dropped = event.add([&] { calls += 1000; });
                event.remove(dropped);
                (void)kept;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(event.size(), 2000u);
    event();
    // The 4 × 500 kept handlers add one each. A lost one would lower the total, and a removed one
    // still attached would raise it by 1000.
    EXPECT_EQ(calls.load(), 2000);
}

}  // namespace
