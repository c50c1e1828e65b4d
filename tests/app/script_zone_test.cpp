/*
 * Runs short script texts through the parser and runner against a live engine, then checks what
 * the game objects heard, what was printed and the exit code. Test components note the trigger,
 * collision and call messages they receive, and the fixture builds tagged zones at chosen
 * distances and hands scripts to the runner. Parsing is a separate step that comes first, which is
 * why the tests of words and malformed lines need no runner, while those of zones and numbers go
 * through run().
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "engine/colliders.h"
#include "engine/collision.h"
#include "engine/saved_store.h"
#include "kit/vehicle_controller.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Keeps all three kinds of message in one list, heard, so their order can be compared, while
// enteredBy holds just the names of those who came in.
class ZoneRecorder : public Component {
    COACHLINE_COMPONENT(ZoneRecorder)
  public:
    int entered = 0;
    std::vector<std::string> enteredBy;
    std::vector<std::string> heard;  // "enter NAME", "leave NAME", "hit NAME"

  protected:
    void triggerEnter(GameObject& other) override {
        ++entered;
        enteredBy.push_back(other.name());
        heard.push_back("enter " + other.name());
    }
    void triggerExit(GameObject& other) override { heard.push_back("leave " + other.name()); }
    void collisionEnter(const Collision& hit) override {
        // A collision may carry no other object; "?" then keeps the entry in the list instead of
        // reading through a null.
        heard.push_back("hit " + (hit.other ? hit.other->name() : std::string("?")));
    }
};

// Takes what a script's `call` hands to an operation of a whole number.
class CallCounter : public Component {
    COACHLINE_COMPONENT(CallCounter)
  public:
    int count = 0;
    void setCount(int n) { count = n; }
    // Registers the method under the name a script uses: "call CallCounter.setCount 12.75" finds
    // it through this entry.
    static void describe(Layout<CallCounter>& l) { l.op("setCount", &CallCounter::setCount); }
};

class ScriptZoneTest : public testing_support::EngineFixture {
  protected:
    // The tag alone does not make a zone here: without trigger no collider is added, and without
    // shown the object is inactive, which gives the tests decoys that share a tag with the real
    // zone.
    ZoneRecorder& zone(const char* name, const char* tag, float z, bool trigger = true, bool shown = true) {
        auto& o = make(name);
        o.setTag(tag);
        o.transform().localPosition = {0, 0, z};
        if (trigger) o.add<BoxCollider>().isTrigger = true;
        o.setActive(shown);
        return o.add<ZoneRecorder>();
    }
    // Exit code of the script; what it printed goes to `said`.
    int run(const std::string& text) {
        // A text that does not parse fails the test and returns 2 without running; said then still
        // holds the output of the run before.
        app::Script script;
        std::string problem = script.parse(text);
        EXPECT_EQ(problem, "");
        if (!problem.empty()) return 2;
        std::ostringstream out;
        int code = app::ScriptRunner(engine, 60, "zones", out).run(script);
        said = out.str();
        return code;
    }
    std::string said;
};

TEST_F(ScriptZoneTest, EnterGoesToTheNearestShownTriggerZoneOverNearerTaggedObjects) {
    auto& player = make("bus");
    player.setTag("Player");
    // The two decoys at 2 and 5 are nearer than the right answer at 20, and the zone at 40 is
    // valid but farther, so picking by tag and distance alone would fail.
    auto& marker = zone("marker", "stoppoint", 2, false, true);
    auto& hidden = zone("hiddenzone", "stoppoint", 5, true, false);
    auto& near = zone("zone", "stoppoint", 20);
    auto& far = zone("farzone", "stoppoint", 40);
    EXPECT_EQ(run("enter stoppoint\n"), 0) << said;
    EXPECT_EQ(near.entered, 1);
    EXPECT_EQ(marker.entered + hidden.entered + far.entered, 0);
}

// A driver who waits out of sight is tagged "Player" like the bus and comes
// first in the scene; the script acts for the bus the player drives.
TEST_F(ScriptZoneTest, ZonesAreEnteredByTheDrivenVehicleOrByTheObjectNamed) {
    auto& driver = make("driver");
    driver.setTag("Player");
    auto& bus = make("bus");
    bus.setTag("Player");
    // Distances tell who acted: from the bus at 100, its stop at 110 is 10 away and driverstop at
    // 5 is 95 away, so a search from the bus has to reach busstop.
    bus.transform().localPosition = {0, 0, 100};
    bus.add<kit::VehicleController>();
    make("Other car").transform().localPosition = {0, 0, 300};
    auto& byTheDriver = zone("driverstop", "stoppoint", 5);
    auto& byTheBus = zone("busstop", "stoppoint", 110);
    auto& traffic = zone("traffic", "Trafic trigger", 290);
    stepFrames(1);
    ASSERT_EQ(app::playerControlledObject().get(), &bus);

    EXPECT_EQ(run("enter stoppoint   # the bus's own stop\n"
                  "enter \"Trafic trigger\" by \"Other car\"\n"),
              0)
        << said;
    EXPECT_EQ(byTheDriver.entered, 0);
    EXPECT_EQ(byTheBus.enteredBy, std::vector<std::string>{"bus"});
    EXPECT_EQ(traffic.enteredBy, std::vector<std::string>{"Other car"});
    EXPECT_TRUE(engine.transcript().contains("enter \"Trafic trigger\" (traffic) by Other car"));

    // An unknown name ends the script with 1, and the message gives the script's name, the line
    // number, the line itself and the reason.
    EXPECT_EQ(run("enter stoppoint by \"No such car\"\n"), 1);
    EXPECT_EQ(said, "zones:1: enter stoppoint by \"No such car\": no shown object named \"No such car\"\n");
}

// Leaving and hitting act for the same object as entering: the bus, not the
// driver who waits out of sight. A hit is heard by the one who hits.
TEST_F(ScriptZoneTest, LeaveAndCollideActForTheDrivenVehicleToo) {
    auto& driver = make("driver");
    driver.setTag("Player");
    auto& driverHears = driver.add<ZoneRecorder>();
    auto& bus = make("bus");
    bus.setTag("Player");
    bus.transform().localPosition = {0, 0, 100};
    bus.add<kit::VehicleController>();
    auto& busHears = bus.add<ZoneRecorder>();
    auto& stop = zone("busstop", "stoppoint", 110);
    stepFrames(1);
    struct Case {
        const char* line;
        std::vector<std::string> busHeard;
        std::vector<std::string> stopHeard;
    };
    // The cases run in order on the same bus and stop, so leaving comes after entering. Both sides
    // hear a trigger, but for a collision the stop's list stays empty.
    const Case cases[] = {
        {"enter stoppoint", {"enter busstop"}, {"enter bus"}},
        {"leave stoppoint", {"leave busstop"}, {"leave bus"}},
        {"collide stoppoint", {"hit busstop"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        busHears.heard.clear();
        stop.heard.clear();
        EXPECT_EQ(run(std::string(c.line) + "\n"), 0) << said;
        EXPECT_EQ(busHears.heard, c.busHeard);
        EXPECT_EQ(stop.heard, c.stopHeard);
        EXPECT_TRUE(driverHears.heard.empty());
    }
}

TEST_F(ScriptZoneTest, LinesSplitIntoQuotedWordsAndDropTheirComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
        const char* rest2;  // what follows the first two words
    };
    // A # opens a comment only at the start of an unquoted word, so "btn#2" stays whole. rest(2)
    // returns the text as typed, quotes included and comment removed, while words drops the
    // quotes; a pair of empty quotes still counts as a word.
    const Case cases[] = {
        {"tap Play # the big button", {"tap", "Play"}, ""},
        {"tap btn#2", {"tap", "btn#2"}, ""},
        {"expect text \"Level name\" Level 2 # as shown",
         {"expect", "text", "Level name", "Level", "2"},
         "\"Level name\" Level 2"},
        {"expect trace \"Splash\" loaded", {"expect", "trace", "Splash", "loaded"}, "\"Splash\" loaded"},
        {"type \"Name field\" \"# not a comment\"",
         {"type", "Name field", "# not a comment"},
         "\"# not a comment\""},
        {"\ttap   \"\"  ", {"tap", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app::Script script;
        ASSERT_EQ(script.parse(c.line), "");
        ASSERT_EQ(script.lines().size(), 1u);
        EXPECT_EQ(script.lines()[0].words, c.words);
        EXPECT_EQ(script.lines()[0].rest(2), c.rest2);
    }
    app::Script script;
    ASSERT_EQ(script.parse("load \"Gameplay offroad New\"\nload Gameplay offroad New\n"), "");
    EXPECT_EQ(script.lines()[0].restName(1), "Gameplay offroad New");
    EXPECT_EQ(script.lines()[1].restName(1), "Gameplay offroad New");
}

// Every line is checked first: a number that does not fit what it sets is a
// malformed line, never a crash.
TEST_F(ScriptZoneTest, MalformedLinesAreNamedBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* problem;  // empty: the line is fine
    };
    // Limits are tried on both sides: 315576000 seconds passes, and -3.4e38 fits a float, whose
    // largest value is about 3.403e38, while 3.5e38 does not. 3000000000 is accepted by call,
    // since a call's number needs to fit a float, not an int.
    const Case cases[] = {
        {"wait 1e50", "wait needs a number of seconds from 0 to 315576000 (ten years)"},
        {"wait inf", "wait needs a number of seconds from 0 to 315576000 (ten years)"},
        {"wait 315576000", ""},
        {"memory 99999999999", "memory needs a whole number of megabytes from 1 to 2147483647"},
        {"memory 1e50", "memory needs a whole number of megabytes from 1 to 2147483647"},
        {"memory 2147483647", ""},
        {"store set Speed float 1e50", "store set: \"1e50\" does not fit a float"},
        {"store set Speed float 3.5e38", "store set: \"3.5e38\" does not fit a float"},
        {"store set Speed float -3.4e38", ""},
        {"store set TotalCash int 99999999999", "store set: \"99999999999\" is not a 32-bit integer"},
        {"clock +1e300", "clock takes +HOURS or -HOURS, at most 87660 hours (ten years)"},
        {"clock -87660.5", "clock takes +HOURS or -HOURS, at most 87660 hours (ten years)"},
        {"clock -87660", ""},
        {"clock --1e300", "clock takes +HOURS or -HOURS, at most 87660 hours (ten years)"},
        {"clock +-5", "clock takes +HOURS or -HOURS, at most 87660 hours (ten years)"},
        {"call GameplayController.speed 1e50", "call: the number \"1e50\" does not fit a float"},
        {"call GameplayController.speed 3000000000", ""},
        {"tap \"Play", "a double quote is not closed"},
        {"tap \"Play\"now", "a closing double quote must end its word"},
        {"enter stoppoint by", "enter takes ZONE, or ZONE by NAME"},
        {"collide car with bus", "collide takes ZONE, or ZONE by NAME"},
        {"expect quit now", "wrong number of arguments for \"expect quit\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app::Script script;
        std::string want = *c.problem ? std::string("line 2: ") + c.problem : "";
        EXPECT_EQ(script.parse(std::string("# a comment line\n") + c.line + "\n"), want);
    }
}

TEST_F(ScriptZoneTest, NumbersThatFitReachTheGameAsWritten) {
    EXPECT_EQ(run("memory 2147483647\nstore set Speed float -3.4e38\nclock -87660\n"), 0) << said;
    EXPECT_EQ(engine.device().systemMemoryMB(), 2147483647);
    EXPECT_FLOAT_EQ(engine.store().getFloat("Speed", 0), -3.4e38f);

    // A call's number beyond an int reaches an operation of a whole number as the nearest one.
    auto& counter = make("counter").add<CallCounter>();
    struct Case {
        const char* argument;
        int count;
    };
    // Only the first element spells out Case; the list's type is taken from it. The smallest int
    // is written as -2147483647 - 1 because 2147483648 does not fit an int before the minus is
    // applied. 12.75 loses its fraction rather than rounding to 13.
    for (Case c : {Case{"2147483647", 2147483647},
                   {"3000000000", 2147483647},
                   {"-3e38", -2147483647 - 1},
                   {"12.75", 12},
                   {"-2147483648", -2147483647 - 1}}) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(run(std::string("call CallCounter.setCount ") + c.argument + "\n"), 0) << said;
        EXPECT_EQ(counter.count, c.count);
    }
}

}  // namespace
