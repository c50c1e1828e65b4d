/*
 * Checks the state a level is in once its set-up has run: the picked level and vehicle, the clock,
 * the graphics for the device's memory, the cleared weather and the reports for bad input.
 * startLevel takes the level and, where it matters, the vehicle, and the results are read from
 * m(), engine.render() and the log. Level 7 serves many of these tests because it has neither an
 * intro nor weather of its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render_settings.h"
#include "modes/offroad/offroad_fixture.h"

using namespace engine;
using testing_support::OffroadFixture;

namespace {

// Levels are named by their index, as the selection field counts them.
class OffroadStartTest : public OffroadFixture {};

TEST_F(OffroadStartTest, StartShowsOnlyThePickedLevelAndVehicleOnItsStartPose) {
    startLevel(3, 4);
    Gamemanageroffroad& c = m();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(shown(c.levels[i]), i == 3) << "level " << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown(c.Players[i]), i == 4) << "vehicle " << i;
    Vec3 at = vehicle().transform().position();
    Vec3 start = c.startpos[3]->transform().position();
    // Only x and z are compared, as the height may change while the body settles on the ground.
    EXPECT_NEAR(at.x, start.x, 0.05f);
    EXPECT_NEAR(at.z, start.z, 0.05f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(engine.render().targetFrameRate, 0);
    EXPECT_EQ(engine.render().sleepTimeout, RenderSettings::kNeverSleep);
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_TRUE(c.gamemusic[0]->isPlaying());
    EXPECT_EQ(errorCount(), 0) << ::testing::PrintToString(log.texts(LogLevel::Error));
}

TEST_F(OffroadStartTest, TheLevelClockReadsOneAtTheStartAndCountsGameSeconds) {
    startLevel(7);
    EXPECT_EQ(m().myTime, 1);
    // Ticks at 1 s and 2 s raise the starting 1 to 3.
    stepUntil(2.5);
    EXPECT_EQ(m().myTime, 3);
    engine::Time::setTimeScale(0);
    stepFrames(120);
    EXPECT_EQ(m().myTime, 3) << "the clock runs in game time";
}

TEST_F(OffroadStartTest, TheFirstComplaintIsDrawnFromTheFive) {
    std::set<int> seen;
    // With five even draws, 25 loads giving the same number each time is so unlikely, about 1 in 5
    // to the power 24, that the test will not fail by chance.
    for (int load = 0; load < 25; ++load) {
        startLevel(7);
        EXPECT_GE(m().Audio, 0);
        EXPECT_LE(m().Audio, 4);
        seen.insert(m().Audio);
    }
    EXPECT_GT(seen.size(), 1u) << "drawn afresh at each start";
}

// The bands' edges: 3000 and 5000 MB belong to the band below them.
TEST_F(OffroadStartTest, GraphicsFollowTheDevicesMemory) {
    struct Case {
        int memoryMB;
        int quality;
        float farClip;
        bool sun;
        float ambient;
    };
    // Three bands: above 5000 MB quality 0 with sun, from 3001 to 5000 quality 1, and up to 3000
    // quality 2, each with a shorter view. Both edges are tested from either side.
    for (Case k : {Case{8192, 0, 280, true, 159 / 255.0f}, Case{5001, 0, 280, true, 159 / 255.0f},
                   Case{5000, 1, 180, false, 1}, Case{3001, 1, 180, false, 1}, Case{3000, 2, 130, false, 1},
                   Case{1024, 2, 130, false, 1}}) {
        SCOPED_TRACE(k.memoryMB);
        engine.device().overrideMemoryMB(k.memoryMB);
        startLevel(7);  // a level that brings no weather of its own
        EXPECT_EQ(engine.render().qualityLevel, k.quality);
        EXPECT_FLOAT_EQ(m().rcc_cam->get<Camera>()->farClipPlane, k.farClip);
        EXPECT_EQ(shown(m().directionlight), k.sun);
        EXPECT_EQ(engine.render().ambientLight, (Color{k.ambient, k.ambient, k.ambient, 1}));
    }
}

// The light settings outlive a scene load; each level starts clear.
TEST_F(OffroadStartTest, ALevelStartsFromTheClearSkyWhateverTheLastLevelLeft) {
    startLevel(6);  // a foggy level
    EXPECT_TRUE(engine.render().fog);
    // Leaves storm sky as well as fog behind, so the next start has both to clear.
    m().snowsky();
    startLevel(7);
    EXPECT_FALSE(engine.render().fog);
    EXPECT_EQ(engine.render().skybox, m().skyboxesmat[0]);
}

TEST_F(OffroadStartTest, ALevelOrVehicleBeyondTheListsIsReportedAndTheSceneRunsOn) {
    // Ten levels and six vehicles exist, so the valid indices end at 9 and 5.
    startLevel(12, 8);
    EXPECT_TRUE(
        log.contains("Gamemanageroffroad.levels: element 12 is out of range (the list has 10 elements)"));
    EXPECT_TRUE(
        log.contains("Gamemanageroffroad.Players: element 8 is out of range (the list has 6 elements)"));
    // Taken after the start, so that only errors repeated during the next 30 s would raise it.
    const int reported = errorCount();
    stepFor(30);
    EXPECT_EQ(errorCount(), reported) << "reported once, not every frame";
    m().skipbtnfun();
    m().speed1x();
    EXPECT_TRUE(log.contains("Gamemanageroffroad: no vehicle is being driven; the top speed is left alone"));
    // Finishing must work without a level or vehicle; 12 is even, so the reward follows directly.
    m().complete();
    stepFor(4.1);
    EXPECT_TRUE(shown(m().rewardpanel));
}

TEST_F(OffroadStartTest, AVehicleWithoutItsWheelHolderIsReported) {
    LevelSelectionoffroad::LevelNo = 1;
    // Loaded by hand instead of through startLevel, because the holder must be renamed after the
    // scene exists but before the first frame looks for it.
    ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayOffroadMode));
    m().Players[0]->findChild(offroad::kWheelColliders)->setName("Wheels");
    stepFrames(1);
    EXPECT_TRUE(
        log.contains("Gamemanageroffroad: vehicle \"Players0\" has no child \"Wheel Colliders\"; its wheels "
                     "stay as they are"));
}

// The set-up switches the wheel colliders off while the intro holds the
// vehicle, and the body settles on the ground: that is no knock, and the
// passengers keep quiet.
TEST_F(OffroadStartTest, NoComplaintShowsInTheFirstSecondsWithoutAKnock) {
    for (int level : {1, 2, 3, 8, 9}) {
        SCOPED_TRACE(level);
        startLevel(level);
        for (int frame = 0; frame < 6 * 60; ++frame) {
            // Read after every frame, since a text shown only briefly would slip past a single
            // check at the end of the six seconds.
            stepFrames(1);
            ASSERT_FALSE(shown(m().passengertext)) << "after " << frame << " frames";
        }
    }
}

}  // namespace
