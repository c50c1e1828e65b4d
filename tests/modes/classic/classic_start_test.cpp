/*
 * Checks what a classic level sets up when its scene loads and how its intro hands the bus over to
 * the player. The device's memory must be set before startLevel, because it decides which city is
 * copied, how far the camera sees and whether an intro plays at all. Intro tests then step to
 * times counted from the load and look just before and just after each change. Further tests cover
 * the copying of the city and level or bus indexes that lie outside their lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/colliders.h"
#include "engine/render_settings.h"
#include "modes/classic/classic_environment.h"
#include "modes/classic/classic_fixture.h"

using testing_support::ClassicFixture;

namespace {

class ClassicStartTest : public ClassicFixture {};

TEST_F(ClassicStartTest, StartShowsTheLevelAndTheBusOnItsStartPose) {
    // Time and sound are both set to 0 first, so that the values of 1 below can only come from the
    // level's start.
    engine::Time::setTimeScale(0);  // as the main menu's home leaves it
    engine.audio().setMasterVolume(0);
    // Level and bus get different indexes, so that a mix-up of the two would show.
    startLevel(4, 3);
    GameManager& m = manager();
    EXPECT_TRUE(shown(m.levels[4]));
    EXPECT_FALSE(shown(m.levels[0]));
    EXPECT_TRUE(shown(m.Players[3]));
    EXPECT_FALSE(shown(m.Players[0]));
    auto start = m.startpos[4]->transform().position();
    auto at = bus().transform().position();
    // Only x and z are compared, with half a unit of room, as a frame has already run.
    EXPECT_NEAR(at.x, start.x, 0.5);
    EXPECT_NEAR(at.z, start.z, 0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(volume(), 1);
    EXPECT_EQ(engine.render().targetFrameRate, 0);
    EXPECT_EQ(engine.render().sleepTimeout, engine::RenderSettings::kNeverSleep);
    EXPECT_EQ(errorCount(), 0) << ::testing::PrintToString(log.texts(engine::LogLevel::Error));
}

// Above 5000 MB the full city is seen to 150, from 2051 to 5000 MB to 130, and up to 2050 MB the
// smaller city to 70 without an intro. The cases sit on both sides of each limit.
struct MemoryCase {
    int memoryMB;
    const char* city;  // the environment copied, or none
    float farClip;
    bool intro;
};

class ClassicMemoryTest : public ClassicFixture, public ::testing::WithParamInterface<MemoryCase> {};

// The two gaps the bands leave (exactly 2050 and exactly 5000 MB) join the
// neighbouring band that matches the level's start.
TEST_P(ClassicMemoryTest, TheCityTheViewAndTheStartFollowTheDevicesMemory) {
    const MemoryCase c = GetParam();
    // Replaces the 8192 MB set by the fixture's constructor, and has to come before the load that
    // reads it.
    engine.device().overrideMemoryMB(c.memoryMB);
    startLevel(1);
    GameManager& m = manager();
    ASSERT_TRUE(m.environment());
    EXPECT_EQ(m.environment()->name(), std::string(c.city) + " (copy)");
    EXPECT_TRUE(shown(m.environment()));
    EXPECT_FALSE(shown(m.Enov));
    EXPECT_FALSE(shown(m.Enov2gb));
    EXPECT_EQ(m.rcc_cam->get<engine::Camera>()->farClipPlane, c.farClip);
    // The two cameras exclude each other: either the level's intro camera is shown or the driving
    // camera is on.
    EXPECT_EQ(shown(m.Level_cams[1]), c.intro);
    EXPECT_EQ(drivingCameraOn(), !c.intro);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ClassicMemoryTest,
    ::testing::Values(MemoryCase{8192, "Enov", 150, true}, MemoryCase{5001, "Enov", 150, true},
                      MemoryCase{5000, "Enov", 130, true}, MemoryCase{4999, "Enov", 130, true},
                      MemoryCase{2051, "Enov", 130, true}, MemoryCase{2050, "Enov2gb", 70, false},
                      MemoryCase{1024, "Enov2gb", 70, false}));

TEST_F(ClassicStartTest, TheCopyOfTheCityIsSolidAndTheOriginalStaysHidden) {
    startLevel(0);
    GameManager& m = manager();
    engine::Ref<engine::GameObject> copy = m.environment();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->childCount(), m.Enov->childCount());
    // The copy keeps the order of children, so the same path leads to the same house in both
    // trees.
    engine::Ref<engine::GameObject> house = copy->child(0)->child(0);
    engine::Ref<engine::GameObject> original = m.Enov->child(0)->child(0);
    EXPECT_EQ(house->name(), original->name());
    EXPECT_EQ(house->shape.kind, original->shape.kind);
    EXPECT_NEAR(house->transform().position().x, original->transform().position().x, 1e-3);
    ASSERT_TRUE(house->get<engine::BoxCollider>());
    EXPECT_TRUE(house->get<engine::BoxCollider>()->enabled());
    EXPECT_EQ(house->childCount(), original->childCount());
}

// A city holding something a copy cannot carry keeps the rest and names
// what it left out.
TEST_F(ClassicStartTest, TheCopyNamesWhatItLeavesOut) {
    startLevel(0);
    GameManager& m = manager();
    // The lamp joins the original after startLevel has made its own copy, so only the second copy
    // below meets it and the message is logged once.
    engine::GameObject& lamp = m.Enov->child(0)->createChild("streetlamp");
    lamp.add<engine::Light>();
    lamp.add<engine::BoxCollider>();
    engine::Ref<engine::GameObject> copy = classic::copyEnvironment(*m.Enov);
    ASSERT_TRUE(copy);
    EXPECT_EQ(log.count("The copy of the city leaves out the Light of \"Enov/city0/streetlamp\""), 1);
    // Only the Light is dropped; the object that held it and its collider are still copied.
    EXPECT_TRUE(copy->findChild("city0/streetlamp"));
    EXPECT_TRUE(copy->findChild("city0/streetlamp")->get<engine::BoxCollider>());
}

// The intro of each level: camera, sound, who walks, when the doors open and
// close, and the seated group shown once the driving view is back.
struct IntroCase {
    int level;
    // An index into Level_cams that is not always the level's own: level 6 uses camera 7.
    int camera;
    int sound;  // -1: none
    // Not read when there is no sound.
    double soundAt;
    double boardingAt;
    // The indexes into idlepeople and walkpeople part from the level number from level 4 on; level
    // 6 has idle group 7 and walkers 8.
    int idle;
    int walkers;
    double doorsOpenAt;
    double doorsCloseAt;
    // Equal to doorsCloseAt where the driving view returns as the doors close, as in level 5 with
    // 16 for both.
    double drivingAt;
    // A child index of the bus, not an index into a list of the manager.
    int seated;
};

// Each wait ends on the first frame after it is due, so a step runs up to a
// frame late per wait before it.
constexpr double kLate = 0.1;

class ClassicIntroTest : public ClassicFixture, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(ClassicIntroTest, TheIntroBoardsThePassengersAndHandsOverToTheDrivingView) {
    const IntroCase c = GetParam();
    startLevel(c.level);
    GameManager& m = manager();
    EXPECT_FALSE(shown(m.ui));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(m.Level_cams[c.camera]));
    EXPECT_TRUE(shown(m.idlepeople[c.idle]));
    EXPECT_FALSE(shown(m.walkpeople[c.walkers]));

    // Every change is checked 0.05 s before it is due and again kLate after it; for level 0
    // boarding that means 19.95 and 20.1. The times count from the load, so lateness does not add
    // up over the test's own steps.
    stepUntil(c.boardingAt - 0.05);
    EXPECT_TRUE(shown(m.idlepeople[c.idle]));
    EXPECT_FALSE(shown(m.walkpeople[c.walkers]));
    stepUntil(c.boardingAt + kLate);
    EXPECT_FALSE(shown(m.idlepeople[c.idle]));
    EXPECT_TRUE(shown(m.walkpeople[c.walkers]));

    stepUntil(c.doorsOpenAt - 0.05);
    // The bus's animator stays off until the doors first open, so before that its "open" flag is
    // not looked at.
    EXPECT_FALSE(doors().enabled());
    stepUntil(c.doorsOpenAt + kLate);
    EXPECT_TRUE(doors().enabled());
    EXPECT_TRUE(doors().getBool("open"));

    stepUntil(c.doorsCloseAt - 0.05);
    EXPECT_TRUE(doors().getBool("open"));
    stepUntil(c.doorsCloseAt + kLate);
    EXPECT_FALSE(doors().getBool("open"));

    // When both fall together, the step above has already passed the handover, and there is no
    // moment left at which the driving camera should still be off.
    if (c.drivingAt > c.doorsCloseAt) {
        EXPECT_FALSE(drivingCameraOn());
        stepUntil(c.drivingAt - 0.05);
        EXPECT_FALSE(drivingCameraOn());
        EXPECT_FALSE(shown(m.ui));
        stepUntil(c.drivingAt + kLate);
    }
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(shown(m.ui));
    EXPECT_FALSE(shown(m.Level_cams[c.camera]));
    EXPECT_TRUE(busChildShown(c.seated));
    // One seated group at most may be shown: with seated 3, children 1, 2 and 4 to 12 must be
    // hidden.
    for (int k = 1; k <= 12; ++k)
        if (k != c.seated) {
            EXPECT_FALSE(busChildShown(k)) << "bus child " << k;
        }

    // Sound 1 is the door: one start for opening, one for closing.
    const auto door = startsOf(1);
    ASSERT_EQ(door.size(), 2u);
    // Centre and tolerance are both half of kLate, so the window runs from the due time to kLate
    // after it: doors due at 23 may sound from 23.0 to 23.1, but not earlier.
    EXPECT_NEAR(door[0], c.doorsOpenAt + kLate / 2, kLate / 2);
    EXPECT_NEAR(door[1], c.doorsCloseAt + kLate / 2, kLate / 2);
    // These are the sounds the table uses for intros. Those not named by the case must stay
    // silent, and with -1 that is all three.
    for (int s : {0, 5, 6}) {
        const auto played = startsOf(s);
        if (s != c.sound) {
            EXPECT_TRUE(played.empty()) << "sound " << s;
            continue;
        }
        ASSERT_EQ(played.size(), 1u) << "sound " << s;
        EXPECT_NEAR(played[0], c.soundAt + kLate / 2, kLate / 2);
    }
}

// Sound times, boarding, doors open, doors close and driving view, in game
// seconds since the scene came in.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ClassicIntroTest,
                         ::testing::Values(IntroCase{0, 0, 0, 10, 20, 0, 0, 23, 34, 34, 1},
                                           IntroCase{1, 1, 5, 0, 2, 1, 1, 4, 16, 17.5, 3},
                                           IntroCase{2, 2, 6, 0, 5, 2, 2, 7, 19, 20.5, 5},
                                           IntroCase{3, 3, 0, 10, 20, 3, 3, 23, 34, 34, 7},
                                           IntroCase{4, 4, 5, 0, 10, 5, 5, 13, 24, 26, 9},
                                           IntroCase{5, 5, 6, 0, 2, 6, 6, 5, 16, 16, 1},
                                           IntroCase{6, 7, 0, 0, 2, 7, 8, 4, 16, 17.5, 3},
                                           IntroCase{7, 8, 6, 0, 2, 8, 9, 5, 16, 18, 7},
                                           IntroCase{8, 9, -1, 0, 1, 9, 10, 3, 15, 16.5, 3}));

TEST_F(ClassicStartTest, TheIntroWalkersWalkToTheBussDoor) {
    startLevel(1);
    GameManager& m = manager();
    engine::Ref<engine::GameObject> walkers = m.walkpeople[1];
    engine::Ref<engine::GameObject> door = find("coach0door");
    ASSERT_TRUE(door);
    // Measured on the ground plane, so a difference in height between the door and the walkers
    // does not count.
    auto gap = [&] {
        auto a = walkers->transform().position(), b = door->transform().position();
        return std::hypot(a.x - b.x, a.z - b.z);
    };
    // Level 1 boards at 2 s, so the walkers have barely set off; by 10 s they must have arrived,
    // well before the doors close at 16 s.
    stepUntil(2.1);
    EXPECT_GT(gap(), 4.0);
    stepUntil(10);
    EXPECT_LT(gap(), 2.5);
}

// Small devices start at the wheel: no intro camera, no boarding, no door.
TEST_F(ClassicStartTest, ASmallDeviceStartsDirectlyWithThePassengersAboard) {
    // 2050 MB is the top of the band without an intro. The indexes below are those of level 6 in
    // the intro table.
    engine.device().overrideMemoryMB(2050);
    startLevel(6);
    GameManager& m = manager();
    EXPECT_TRUE(shown(m.ui));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_FALSE(shown(m.idlepeople[7]));
    EXPECT_FALSE(shown(m.walkpeople[8]));
    EXPECT_FALSE(shown(m.Level_cams[7]));
    EXPECT_TRUE(busChildShown(3));
    // Longer than the longest intro, which ends at 34 s, so a late boarding step would be caught
    // too.
    stepFor(40);
    EXPECT_FALSE(doors().enabled());
    EXPECT_FALSE(shown(m.walkpeople[8]));
    EXPECT_TRUE(startsOf(1).empty());
    EXPECT_TRUE(startsOf(0).empty());
}

// An index outside the nine levels runs no step of any level: the lists
// report the index once each, nothing else is touched, and the game goes on.
TEST_F(ClassicStartTest, ALevelIndexOutsideTheTableRunsNoLevelStep) {
    // The nearest indexes outside 0 to 8, one at each end.
    for (int level : {-1, 9}) {
        SCOPED_TRACE(level);
        // Without this the second pass would also count the errors of the first.
        log.clear();
        startLevel(level);
        GameManager& m = manager();
        const std::string index = std::to_string(level);
        EXPECT_EQ(
            log.count("GameManager.levels: element " + index + " is out of range (the list has 9 elements)"),
            1);
        EXPECT_EQ(log.count("GameManager.startpos: element " + index +
                            " is out of range (the list has 9 elements)"),
                  1);
        EXPECT_EQ(errorCount(), 2) << ::testing::PrintToString(log.texts(engine::LogLevel::Error));
        EXPECT_TRUE(shown(bus()));
        EXPECT_FALSE(shown(m.ui));
        EXPECT_TRUE(drivingCameraOn());
        for (int c = 0; c < 10; ++c) EXPECT_FALSE(shown(m.Level_cams[c]));
        stepFor(40);
        EXPECT_TRUE(startsOf(1).empty());
        EXPECT_FALSE(doors().enabled());
        // Still the two errors from the start, so nothing reached for the missing level during
        // those 40 seconds.
        EXPECT_EQ(errorCount(), 2);
    }
}

// A garage index without a bus in the scene: one line, and the level's
// intro runs on without a bus to board.
TEST_F(ClassicStartTest, AGarageIndexWithoutABusIsReportedOnce) {
    // The six buses have indexes 0 to 5, so 6 is the first without one.
    startLevel(1, 6);
    GameManager& m = manager();
    EXPECT_EQ(log.count("GameManager.Players: element 6 is out of range (the list has 6 elements)"), 1);
    EXPECT_TRUE(shown(m.levels[1]));
    // Level 1 returns to the driving view at 17.5 s; the extra 0.1 s allows for late frames.
    stepUntil(17.6);
    EXPECT_TRUE(shown(m.ui));
    EXPECT_TRUE(drivingCameraOn());
    // The door sound still starts for opening and closing, although there is no bus whose doors
    // could move.
    EXPECT_EQ(startsOf(1).size(), 2u);
}

}  // namespace
