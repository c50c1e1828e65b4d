/*
 * Plays levels through the autoplay and checks how each run ends: complete, failed or stuck. The
 * fixture tests run it inside the test's own engine, where the log, the transcript and the bus
 * itself can be inspected afterwards. Variants of the course are registered as extra modes,
 * started normally and then broken on purpose. The command-line test starts the real program
 * instead, and looks only at its exit code and output.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay.h"
#include "app/autoplay_course.h"
#include "app/components.h"
#include "engine/rigidbody.h"
#include "kit/autoplay_level.h"
#include "kit/vehicle_controller.h"
#include "support/engine_fixture.h"
#include "support/run_program.h"

using namespace engine;
using testing_support::EngineFixture;
using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

class AutoplayTest : public EngineFixture {
  protected:
    AutoplayTest() { app::registerAllComponents(); }
    // Returns the exit code and leaves the printed verdict in `said`, which the next call
    // overwrites. `stuckAfter` can be lowered so that a run meant to get stuck ends sooner.
    int play(const std::string& mode, int level, double stuckAfter = 90) {
        app::Autoplay autoplay(engine, 60);
        autoplay.stuckAfter = stuckAfter;
        std::ostringstream out;
        int code = autoplay.run({mode, level}, out);
        said = out.str();
        return code;
    }
    // A course started the usual way, then changed by `edit` before it runs.
    static void addVariant(const std::string& name, std::function<void()> edit) {
        // The edit has to come after the start, because it looks up objects that belong to the
        // started course. If the start is refused, the edit is skipped and the refusal is passed
        // on.
        kit::AutoplayModes::add({name, 1, [edit](int index) {
                                     if (!kit::AutoplayModes::find("course")->start(index)) return false;
                                     edit();
                                     return true;
                                 }});
    }
    std::string said;
};

TEST_F(AutoplayTest, TheBusIsDrivenThroughTheThreeZonesInOrderAndStopsInTheLast) {
    for (int level : {1, 2}) {  // at the wheel; on foot first
        SCOPED_TRACE("level " + std::to_string(level));
        // The zone lines are compared as a complete list, so those of the level before must be
        // gone.
        log.clear();
        EXPECT_EQ(play("course", level), 0);
        // rfind with position 0 can match only at the very beginning, so this reads "starts with".
        EXPECT_EQ(said.rfind("autoplay course:" + std::to_string(level) + " complete after ", 0), 0u) << said;
        EXPECT_EQ(log.texts(LogLevel::Info), (std::vector<std::string>{"Course zone 1 \"checkpoint\" passed",
                                                                       "Course zone 2 \"checkpoint\" passed",
                                                                       "Course zone 3 \"Finish\" passed"}));
        // The run ends as complete before the bus is necessarily at rest; two more seconds let it
        // settle before speed and place are measured.
        stepSeconds(2);
        auto vehicle = kit::PlayerVehicle::current();
        ASSERT_TRUE(vehicle);
        EXPECT_LT(vehicle->speed(), 0.5f);
        // The nose is taken as 5.5 ahead of the bus's own position along x. For the nose to lie
        // between 95 and 115, that position must be between 89.5 and 109.5.
        float nose = vehicle->transform().position().x + 5.5f;
        EXPECT_GT(nose, 95) << "inside the finish zone, which spans x 95 to 115";
        EXPECT_LT(nose, 115);
        // An up vector with y above 0.99 means a tilt of less than about 8 degrees.
        EXPECT_GT(vehicle->transform().up().y, 0.99f);
        EXPECT_EQ(engine.transcript().contains("tap \"enginebtn\""), true);
        // Only level 2, which begins on foot, needs this tap. The transcript is not cleared
        // between levels, so level 1 has to be played first, or it would find the tap left by
        // level 2.
        EXPECT_EQ(engine.transcript().contains("tap \"drivebtn\""), level == 2);
    }
}

TEST_F(AutoplayTest, ZonesOutOfOrderFailAndABusThatNeverStartsIsStuck) {
    addVariant("course-reversed", [] {
        auto course = SceneManager::findObjectOfType<app::CourseController>();
        // The bus still drives the same road, so the first zone it reaches is now the third in the
        // list.
        std::reverse(course->zones.items().begin(), course->zones.items().end());
    });
    addVariant("course-no-engine", [] { SceneManager::find("enginebtn", true)->destroy(); });
    EXPECT_EQ(play("course-reversed", 1), 1);
    EXPECT_NE(said.find("course-reversed:1 failed after "), std::string::npos) << said;
    EXPECT_TRUE(log.contains("Course zone 3 entered out of order"));
    EXPECT_EQ(play("course-no-engine", 1, 20), 1);
    // Stuck and failed both exit with 1 and differ only in the text. The limit is 20 seconds and
    // only the leading "2" is matched, which leaves room for a verdict at, say, 20.5.
    EXPECT_NE(said.find("course-no-engine:1 stuck after 2"), std::string::npos) << said;
}

TEST(AutoplayCommandLine, TheSameSeedPlaysTheSameRunAndOnlyCompleteExitsZero) {
    TempFolder dir;
    // Both runs use the same data folder, so whatever the first one saves must not change the
    // second.
    auto run = [&] {
        return runCoachline({"--headless", "--autoplay", "course:2", "--seed", "7", "--trace", "--data-dir",
                             dir.path().string()});
    };
    auto first = run();
    auto second = run();
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // The leading newline requires the verdict to begin a line of its own after the trace.
    EXPECT_NE(first.output.find("\nautoplay course:2 complete after "), std::string::npos) << first.output;
    EXPECT_EQ(first.output, second.output) << "every event at the same game time";

    struct Case {
        std::string target;
        std::string says;
    };
    const Case refused[] = {
        {"course:3", "autoplay: mode \"course\" has levels 1 to 2; there is no level 3"},
        {"offroad:11", "autoplay: mode \"offroad\" has levels 1 to 10; there is no level 11"},
    };
    // These targets are well formed but name a level past the end of their mode, so the refusal
    // lists the levels that do exist.
    for (const Case& c : refused) {
        auto r = runCoachline({"--headless", "--autoplay", c.target, "--data-dir", dir.path().string()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    // These are turned down as option values, and the message names the option. They cover a
    // missing level, an unknown mode, level 0 where counting starts at 1, and a level that is not
    // a number.
    for (const std::string bad : {"route", "bus:1", "race:0", "race:x"}) {
        auto r = runCoachline({"--autoplay", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("option --autoplay: "), std::string::npos) << r.output;
    }
}

}  // namespace
