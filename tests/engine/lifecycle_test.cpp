/*
 * Pins down when component hooks run as objects are shown, hidden, disabled and destroyed, and
 * what handles and layout lists give when nothing stands behind them. Recorder components append
 * labelled entries to one global list; a test brings its objects to the state it needs, clears the
 * list, and compares what the next steps add. Shower covers the harder case, where one component
 * shows others in the middle of an update pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// One list for all recorders, so entries from different objects keep their order relative to one
// another. It outlives a single test, which is why SetUp empties it.
std::vector<std::string> g_calls;

class Recorder : public Component {
    COACHLINE_COMPONENT(Recorder)
  public:
    std::string label = "r";

  protected:
    void awake() override { g_calls.push_back(label + ".awake"); }
    void onEnable() override { g_calls.push_back(label + ".enable"); }
    void start() override { g_calls.push_back(label + ".start"); }
    void fixedUpdate() override { g_calls.push_back(label + ".fixed"); }
    void update() override { g_calls.push_back(label + ".update"); }
    void lateUpdate() override { g_calls.push_back(label + ".late"); }
    void onDisable() override { g_calls.push_back(label + ".disable"); }
    void onDestroy() override { g_calls.push_back(label + ".destroy"); }
};

// Shows the objects it is given from its update, once armed.
class Shower : public Component {
    COACHLINE_COMPONENT(Shower)
  public:
    // Plain pointers, so the targets must still be alive when the armed update runs.
    std::vector<GameObject*> targets;
    bool armed = false;

  protected:
    void update() override {
        if (!armed) return;
        // Disarmed first, so arming it once shows the targets in a single update and later frames
        // leave them alone.
        armed = false;
        for (GameObject* t : targets) t->show();
    }
};

// Showing an object also records its enable hook; keeping the updates alone leaves the order of
// the update pass to compare.
std::vector<std::string> updatesOnly() {
    std::vector<std::string> updates;
    for (const auto& call : g_calls)
        if (call.ends_with(".update")) updates.push_back(call);
    return updates;
}

class LifecycleTest : public EngineFixture {
  protected:
    void SetUp() override { g_calls.clear(); }
    // Under a hidden parent no hook has run by the time the label is set, so there even the awake
    // entry carries the right label.
    Recorder& recorder(GameObject& o, std::string label) {
        auto& r = o.add<Recorder>();
        r.label = std::move(label);
        return r;
    }
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesTheFirstUpdate) {
    auto& o = make("o");
    recorder(o, "r");
    // awake and enable ran with the wrong label (the field is set after add); only the order matters here.
    g_calls.clear();
    stepFrames(1, 50);  // one fixed step of 0.02 s
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late"}));
    g_calls.clear();
    o.destroy();
    EXPECT_TRUE(g_calls.empty()) << "destroy waits for the end of the frame";
    // The object still lives through one whole frame: its updates run, and disable and destroy
    // follow the late update.
    stepFrames(1, 50);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.fixed", "r.update", "r.late", "r.disable", "r.destroy"}));
}

TEST_F(LifecycleTest, HiddenObjectsWakeWhenFirstShownAndDisableHooksFollowTheFlag) {
    auto& parent = make("parent");
    auto& child = parent.createChild("child");
    parent.hide();
    recorder(child, "c");
    EXPECT_TRUE(g_calls.empty()) << "an object under a hidden parent does not wake";
    EXPECT_FALSE(child.activeInHierarchy());
    parent.show();
    // No frame is stepped between show and this check: waking happens inside the call, and awake
    // comes before enable.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.enable"}));
    g_calls.clear();
    parent.hide();
    EXPECT_EQ(g_calls, std::vector<std::string>{"c.disable"});
    // Hiding the parent leaves the child's own flag as it was; only the state combined with its
    // parents changes.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(LifecycleTest, HandlesGoEmptyWhenTheirObjectIsDestroyed) {
    auto& parent = make("parent");
    auto& child = parent.createChild("child");
    auto& r = recorder(child, "c");
    // Only the parent is destroyed below, so the other two handles show that its child and the
    // child's component go with it.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> componentRef(r);
    parent.destroy();
    stepFrames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    // The forms game code uses where emptiness is expected do nothing.
    childRef.show();
    childRef.setActive(true);
    if (auto* c = componentRef.get()) c->setEnabled(false);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(LifecycleTest, ADisabledComponentSkipsUpdatesUntilEnabledAgain) {
    auto& o = make("o");
    auto& r = recorder(o, "r");
    stepFrames(1);
    r.setEnabled(false);
    // Cleared after the disabling, so the list covers just the two frames in which nothing may
    // run.
    g_calls.clear();
    stepFrames(2);
    EXPECT_TRUE(g_calls.empty());
    r.setEnabled(true);
    stepFrames(1);
    ASSERT_FALSE(g_calls.empty());
    // Only the first entry is fixed: enable must precede whatever hooks the frame goes on to run.
    EXPECT_EQ(g_calls.front(), "r.enable");
}

TEST_F(LifecycleTest, ComponentsShownAgainKeepTheirPlaceInTheFrame) {
    auto& a = make("a");
    auto& b = make("b");
    auto& c = make("c");
    recorder(a, "a");
    recorder(b, "b");
    recorder(c, "c");
    stepFrames(1);
    b.hide();
    stepFrames(2);  // hidden a whole frame: it is off the frame's lists
    b.show();
    g_calls.clear();
    stepFrames(1);
    EXPECT_EQ(updatesOnly(), (std::vector<std::string>{"a.update", "b.update", "c.update"}));
}

TEST_F(LifecycleTest, AComponentShownDuringAPassRunsInItOnlyWhenItComesLater) {
    auto& before = make("before");
    auto& showing = make("showing");
    auto& after = make("after");
    // The order of these three adds is the order the update pass follows, with the showing
    // component between its two targets.
    recorder(before, "before");
    auto& shower = showing.add<Shower>();
    recorder(after, "after");
    shower.targets = {&before, &after};
    stepFrames(1);
    before.hide();
    after.hide();
    stepFrames(2);
    shower.armed = true;
    g_calls.clear();
    stepFrames(1);
    EXPECT_EQ(updatesOnly(), std::vector<std::string>{"after.update"})
        << "the one before the showing component has had its turn in this pass";
    g_calls.clear();
    stepFrames(1);
    // A frame later both run, and the first has its old place at the front again instead of
    // joining at the end.
    EXPECT_EQ(updatesOnly(), (std::vector<std::string>{"before.update", "after.update"}));
}

TEST_F(LifecycleTest, ReadingPastTheEndOfALayoutListLogsOnceAndSkipsTheStep) {
    LayoutList<GameObject> levels;
    levels.setLabel("GameplayController.levels");
    for (int i = 0; i < 6; ++i) levels.push_back(Ref<GameObject>(make("levels" + std::to_string(i))));
    // Six elements have indexes 0 to 5, so this gives an empty handle that still carries the
    // list's label and the index asked for.
    Ref<GameObject> seventh = levels[7];
    seventh.show();
    EXPECT_FALSE(seventh);
    EXPECT_STREQ(seventh.label(), "GameplayController.levels[7]");
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{
                  "GameplayController.levels: element 7 is out of range (the list has 6 elements)"});
    EXPECT_TRUE(levels[5]);

    LayoutList<int> prices{100, 200};
    EXPECT_EQ(prices[1], 200);
    // A negative index does not wrap to the end; it gives the element type's zero value.
    EXPECT_EQ(prices[-1], 0);
}

}  // namespace
