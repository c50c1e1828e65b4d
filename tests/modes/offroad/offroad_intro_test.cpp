/*
 * Follows the start of an offroad level: what stays held while the intro plays, when the player
 * gets control, and what the skip changes. A test calls startLevel, then moves the level's clock
 * forward with stepUntil to just before and just after an expected moment, and reads the scene
 * through m(), vehicle() and playing(). One table-driven test checks what levels 0 to 6 have in
 * common, and the single tests add sounds, weather, props and memory limits. Times given to
 * stepUntil count from the level's start, so they must rise within a test. A memory override has
 * to come before the startLevel it is meant for.
 */
#include <gtest/gtest.h>

#include "modes/offroad/offroad_fixture.h"

using namespace engine;
using testing_support::OffroadFixture;

namespace {

class OffroadIntroTest : public OffroadFixture {};

// ---- The held intros of levels 0 to 6 ----

struct HeldIntro {
    // Used directly as the index into Traffic, checkpoints and ballons, so it counts from 0.
    int level;
    int camera;        // the intro camera shown at the set-up (the last one on level 0)
    bool skip;         // the skip button shows
    double wheelsOn;   // when the wheel colliders come back (0: never off)
    // Indexes both idlepeople and walkpeople. Since 0 is a valid group, nobody has to be -1.
    int people;        // who boards during the intro (-1: nobody)
    // In seconds. The boarding times are counted back from this value, so changing it moves those
    // checks too.
    double length;     // when the drive starts
    bool seatsShown;   // the seated passengers show at the end
    bool checkpoints;  // the level's checkpoints show at the end
};

// The fixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class OffroadHeldIntroTest : public OffroadFixture, public ::testing::WithParamInterface<HeldIntro> {};

// Brackets each event between two readings. For level 1 the wheels are off at 0.95 s and on at
// 1.05 s, the passengers stand idle at 22.95 s and walk at 23.12 s, the doors are open at 25.12 s,
// and the hold lasts past 31.95 s but is over at 32.15 s.
TEST_P(OffroadHeldIntroTest, TheIntroHoldsTheVehicleThenHandsItToThePlayer) {
    const HeldIntro k = GetParam();
    startLevel(k.level);
    Gamemanageroffroad& c = m();
    EXPECT_FALSE(shown(c.ui));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_FALSE(shown(c.Traffic[k.level]));
    EXPECT_EQ(shown(c.skipbtn), k.skip);
    EXPECT_EQ(wheelsOn(), k.wheelsOn == 0);
    if (k.wheelsOn > 0) {
        stepUntil(k.wheelsOn - 0.05);
        EXPECT_FALSE(wheelsOn());
        stepUntil(k.wheelsOn + 0.05);
        EXPECT_TRUE(wheelsOn());
    }
    // Levels 2 and 3 carry -1 and must skip this block, which would otherwise index the people
    // lists with it.
    if (k.people >= 0) {
        // Boarding: the passengers walk for 2 s, the doors stand open 7 s.
        stepUntil(k.length - 9 - 0.05);
        EXPECT_TRUE(shown(c.idlepeople[k.people]));
        EXPECT_FALSE(shown(c.walkpeople[k.people]));
        stepUntil(k.length - 9 + 0.12);
        EXPECT_FALSE(shown(c.idlepeople[k.people]));
        EXPECT_TRUE(shown(c.walkpeople[k.people]));
        // The doors open only once the 2 s walk is over. Finding them shut here shows that the
        // later reading is a real change.
        EXPECT_FALSE(doorsOpen());
        stepUntil(k.length - 7 + 0.12);
        EXPECT_TRUE(vehicle().get<Animator>()->enabled());
        EXPECT_TRUE(doorsOpen());
        EXPECT_TRUE(playing(offroad::kDoor));
    }
    // The last reading before the hand-over. Without it, an intro that ended too early would still
    // pass the checks that follow.
    stepUntil(k.length - 0.05);
    EXPECT_FALSE(shown(c.ui)) << "still held";
    EXPECT_TRUE(shown(c.Level_cams[k.camera]));
    stepUntil(k.length + 0.15);
    EXPECT_TRUE(shown(c.ui));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_FALSE(shown(c.Level_cams[k.camera]));
    EXPECT_FALSE(shown(c.skipbtn));
    EXPECT_TRUE(wheelsOn());
    EXPECT_EQ(shown(vehicleChild(offroad::kSeatedPassengers)), k.seatsShown);
    // One flag answers for three lists, because checkpoints, balloons and traffic appear together
    // in these rows. Balloons and traffic also need more than 5000 MB, so the table relies on the
    // fixture's default memory being above that.
    EXPECT_EQ(shown(c.checkpoints[k.level]), k.checkpoints);
    EXPECT_EQ(shown(c.ballons[k.level]), k.checkpoints);
    EXPECT_EQ(shown(c.Traffic[k.level]), k.checkpoints);
    if (k.people >= 0) {
        // The doors' 7 s end together with the intro: on level 4 they open at 6 s and are shut
        // again when the drive starts at 13 s.
        EXPECT_FALSE(doorsOpen());
        EXPECT_FALSE(shown(c.walkpeople[k.people]));
        EXPECT_TRUE(shown(c.instructionpanel[0]));
    }
    EXPECT_EQ(errorCount(), 0) << ::testing::PrintToString(log.texts(LogLevel::Error));
}

// Reading one row: level 5 uses camera 8, has no skip button, gets its wheels back at 0.5 s,
// boards group 4 from 5 s on and starts the drive at 14 s with seats and checkpoints shown.
INSTANTIATE_TEST_SUITE_P(LevelsZeroToSix, OffroadHeldIntroTest,
                         ::testing::Values(HeldIntro{0, 2, true, 0, 0, 52, true, true},
                                           HeldIntro{1, 3, true, 1, 1, 32, true, true},
                                           HeldIntro{2, 4, true, 0.5, -1, 11.5, true, false},
                                           HeldIntro{3, 6, true, 0.5, -1, 10.5, false, true},
                                           HeldIntro{4, 7, false, 0.5, 3, 13, true, true},
                                           HeldIntro{5, 8, false, 0.5, 4, 14, true, true},
                                           HeldIntro{6, 10, false, 0.5, 5, 16, true, true}));

// The table knows only level 0's last camera, so the first two are checked here. The cuts fall at
// 21 s and 33 s, and the third shot lasts until 52 s.
TEST_F(OffroadIntroTest, LevelZerosIntroRunsThreeShotsWithTheirSounds) {
    startLevel(0);
    Gamemanageroffroad& c = m();
    EXPECT_TRUE(shown(c.Level_cams[0]));
    EXPECT_TRUE(playing(offroad::kLevel0FirstShot));
    EXPECT_TRUE(playing(offroad::kLevel0Ambience));
    // At a cut the old camera and sound must stop as well as the new ones start, so both sides are
    // read.
    stepUntil(21.05);
    EXPECT_FALSE(shown(c.Level_cams[0]));
    EXPECT_TRUE(shown(c.Level_cams[1]));
    EXPECT_FALSE(playing(offroad::kLevel0FirstShot));
    EXPECT_TRUE(playing(offroad::kLevel0SecondShot));
    stepUntil(33.1);
    EXPECT_FALSE(shown(c.Level_cams[1]));
    EXPECT_TRUE(shown(c.Level_cams[2]));
    EXPECT_FALSE(playing(offroad::kLevel0SecondShot));
    EXPECT_TRUE(playing(offroad::kBoardingChatter));
    stepUntil(52.15);
    EXPECT_FALSE(shown(c.directionarrows[0])) << "only level 1's end and the skip show the first arrows";
}

TEST_F(OffroadIntroTest, LevelOneSnowsAndShowsTheFirstArrowsAtItsEnd) {
    startLevel(1);
    Gamemanageroffroad& c = m();
    EXPECT_FALSE(shown(c.directionlight));
    EXPECT_EQ(engine.render().skybox, c.skyboxesmat[2]);
    EXPECT_EQ(engine.render().ambientLight, (Color{191 / 255.0f, 191 / 255.0f, 191 / 255.0f, 1}));
    EXPECT_TRUE(shown(c.skyboxobjects[offroad::kSnowEffect]));
    // Rain and snow share skybox 2, so only the effect objects tell the two apart.
    EXPECT_FALSE(shown(c.skyboxobjects[offroad::kRainEffect]));
    EXPECT_TRUE(playing(offroad::kLevel1Intro));
    stepUntil(32.15);
    EXPECT_TRUE(shown(c.directionarrows[0]));
}

// At exactly 4096 MB the snow level keeps its storm sky but not the snow's light and flakes.
TEST_F(OffroadIntroTest, SnowBringsItsLightAndFlakesOnlyAbove4096MB) {
    engine.device().overrideMemoryMB(4096);
    startLevel(5);
    EXPECT_EQ(engine.render().skybox, m().skyboxesmat[2]);
    EXPECT_EQ(engine.render().ambientLight, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(shown(m().skyboxobjects[offroad::kSnowEffect]));
    // The second load is needed because the weather is chosen while the level is being set up.
    // 4097 is the first value above the limit.
    engine.device().overrideMemoryMB(4097);
    startLevel(5);
    EXPECT_TRUE(shown(m().skyboxobjects[offroad::kSnowEffect]));
}

TEST_F(OffroadIntroTest, FoggyLevelsFogOnlyAbove3000MB) {
    for (int level : {2, 6, 9}) {
        SCOPED_TRACE(level);
        engine.device().overrideMemoryMB(3000);
        startLevel(level);
        EXPECT_FALSE(engine.render().fog);
        EXPECT_FALSE(shown(m().fogbtn));
        engine.device().overrideMemoryMB(3001);
        // A density left over from an earlier level could hide a missing assignment. Starting from
        // 0.5 proves that the level itself sets 0.01.
        engine.render().fogDensity = 0.5f;
        startLevel(level);
        EXPECT_TRUE(engine.render().fog);
        EXPECT_FLOAT_EQ(engine.render().fogDensity, 0.01f);
        // Reads the button's own switch rather than its visibility, since levels 2 and 6 are still
        // in their intro here with the interface hidden.
        EXPECT_TRUE(m().fogbtn->activeSelf());
    }
}

// Sound and prop names do not share one count: kLevel3Intro plays on the level with index 2, whose
// prop is kLevel2Prop. Go by the number passed to startLevel.
TEST_F(OffroadIntroTest, LevelTwosIntroShowsItsPropAndChangesItsSound) {
    startLevel(2);
    Gamemanageroffroad& c = m();
    EXPECT_TRUE(shown(vehicleChild(offroad::kSeatedPassengers)));
    EXPECT_TRUE(shown(c.extraob[offroad::kLevel2Prop]));
    EXPECT_TRUE(playing(offroad::kLevel3Intro));
    stepUntil(6.55);
    EXPECT_FALSE(playing(offroad::kLevel3Intro));
    EXPECT_TRUE(playing(offroad::kLevel3IntroEnd));
    stepUntil(11.65);
    EXPECT_FALSE(shown(c.extraob[offroad::kLevel2Prop]));
}

TEST_F(OffroadIntroTest, LevelThreesIntroEndsOnItsDestinationAndProp) {
    startLevel(3);
    Gamemanageroffroad& c = m();
    EXPECT_TRUE(playing(offroad::kLevel4IntroA));
    EXPECT_TRUE(playing(offroad::kLevel4IntroB));
    // Both opening sounds give way to a single closing one at 8.5 s, two seconds before the drive
    // starts at 10.5 s.
    stepUntil(8.55);
    EXPECT_FALSE(playing(offroad::kLevel4IntroA));
    EXPECT_FALSE(playing(offroad::kLevel4IntroB));
    EXPECT_TRUE(playing(offroad::kLevel4IntroEnd));
    stepUntil(10.65);
    EXPECT_TRUE(shown(c.instructionpanel[1]));
    EXPECT_TRUE(shown(c.extraob[offroad::kLevel3Prop]));
    EXPECT_TRUE(shown(c.destinationpoint[1]));
}

TEST_F(OffroadIntroTest, TrafficAndBalloonsNeedMoreThan5000MB) {
    engine.device().overrideMemoryMB(5000);
    startLevel(4);
    // Traffic and balloons are hidden during the intro on every device, so their absence says
    // something about memory only after the hand-over at 13 s.
    stepUntil(13.15);
    EXPECT_TRUE(shown(m().ui));
    EXPECT_TRUE(shown(m().checkpoints[4]));
    EXPECT_FALSE(shown(m().ballons[4]));
    EXPECT_FALSE(shown(m().Traffic[4]));
}

// ---- Levels 7 to 9 start at the wheel ----

TEST_F(OffroadIntroTest, LevelsSevenToNineHaveNoIntroAndNoSkip) {
    struct Case {
        int level;
        int panel;
        bool seats;
        bool checkpoints;
        bool traffic;  // at once
    };
    // Level 8 expects no traffic here because it comes a second later, which the next test
    // follows.
    for (Case k :
         {Case{7, 2, false, false, false}, Case{8, 0, true, true, false}, Case{9, 0, true, true, true}}) {
        SCOPED_TRACE(k.level);
        startLevel(k.level);
        Gamemanageroffroad& c = m();
        EXPECT_TRUE(shown(c.ui));
        EXPECT_TRUE(drivingCameraOn());
        EXPECT_FALSE(shown(c.skipbtn));
        EXPECT_TRUE(shown(c.instructionpanel[k.panel]));
        EXPECT_EQ(shown(vehicleChild(offroad::kSeatedPassengers)), k.seats);
        EXPECT_EQ(shown(c.checkpoints[k.level]), k.checkpoints);
        EXPECT_EQ(shown(c.Traffic[k.level]), k.traffic);
        for (int cam = 0; cam < 12; ++cam) EXPECT_FALSE(shown(c.Level_cams[cam])) << cam;
        // There is no intro to end, so the call must leave the running drive as it is.
        c.skipbtnfun();
        EXPECT_TRUE(shown(c.ui));
    }
    // m() now refers to the level loaded last, which is 9.
    EXPECT_TRUE(shown(m().ballons[9]));
}

TEST_F(OffroadIntroTest, LevelEightsTrafficComesAfterItsWheels) {
    startLevel(8);
    EXPECT_FALSE(wheelsOn());
    stepUntil(0.45);
    EXPECT_FALSE(wheelsOn());
    // Between the wheels at 0.5 s and the traffic at 1 s, so the order of the two shows.
    stepUntil(0.55);
    EXPECT_TRUE(wheelsOn());
    EXPECT_FALSE(shown(m().Traffic[8]));
    stepUntil(1.05);
    EXPECT_TRUE(shown(m().Traffic[8]));
    EXPECT_TRUE(shown(m().ballons[8]));
}

// ---- The skip ----

TEST_F(OffroadIntroTest, WithoutANetworkTheSkipDoesNothing) {
    startLevel(0);
    online(false);
    stepUntil(5);
    m().skipbtnfun();
    EXPECT_FALSE(shown(m().ui));
    EXPECT_TRUE(shown(m().skipbtn));
    // Just past the first cut at 21 s: the camera change proves that the intro's routine is still
    // alive.
    stepUntil(21.05);
    EXPECT_TRUE(shown(m().Level_cams[1])) << "the intro runs on";
}

TEST_F(OffroadIntroTest, SkippingLevelZeroEndsTheIntroAndShowsTheRoute) {
    startLevel(0);
    Gamemanageroffroad& c = m();
    stepUntil(5);
    c.skipbtnfun();
    for (int cam : {0, 1, 2}) EXPECT_FALSE(shown(c.Level_cams[cam])) << cam;
    for (int s : {offroad::kLevel0Ambience, offroad::kLevel0FirstShot}) EXPECT_FALSE(playing(s)) << s;
    EXPECT_FALSE(shown(c.idlepeople[0]));
    EXPECT_FALSE(shown(c.walkpeople[0]));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(shown(c.ui));
    EXPECT_TRUE(shown(vehicleChild(offroad::kSeatedPassengers)));
    EXPECT_TRUE(shown(c.instructionpanel[0]));
    EXPECT_TRUE(shown(c.directionarrows[0]));
    EXPECT_FALSE(shown(c.skipbtn));
    EXPECT_TRUE(shown(c.checkpoints[0]));
    EXPECT_TRUE(shown(c.ballons[0]));
    EXPECT_TRUE(shown(c.Traffic[0]));
    stepUntil(40);
    EXPECT_FALSE(shown(c.Level_cams[1])) << "the intro's routine is over";
    EXPECT_FALSE(shown(c.walkpeople[0]));
}

// The skip brings the wheels back: without them the vehicle could not drive.
TEST_F(OffroadIntroTest, SkippingLevelOneWithinItsFirstSecondStillGivesTheWheelsBack) {
    startLevel(1);
    stepUntil(0.5);
    // The wheels would return by themselves at 1 s. Finding them off at 0.5 s makes the skip the
    // cause of the next result.
    ASSERT_FALSE(wheelsOn());
    m().skipbtnfun();
    EXPECT_TRUE(wheelsOn());
    EXPECT_FALSE(shown(m().Level_cams[3]));
    EXPECT_FALSE(playing(offroad::kLevel1Intro));
    EXPECT_FALSE(shown(m().idlepeople[1]));
    EXPECT_TRUE(shown(m().directionarrows[0]));
}

TEST_F(OffroadIntroTest, ASkipDuringTheBoardingEndsItWhereItStands) {
    startLevel(1);
    stepUntil(26);  // the doors opened at 25 s
    ASSERT_TRUE(doorsOpen());
    m().skipbtnfun();
    EXPECT_FALSE(shown(m().walkpeople[1]));
    EXPECT_TRUE(shown(m().ui));
    // Well past 32 s, when the boarding would have shut the doors and handed over by itself.
    stepUntil(40);
    EXPECT_TRUE(doorsOpen()) << "the boarding's routine is over: nothing closes them";
    EXPECT_FALSE(shown(m().walkpeople[1]));
    EXPECT_TRUE(shown(m().ui));
    EXPECT_TRUE(drivingCameraOn());
}

TEST_F(OffroadIntroTest, SkippingLevelsTwoAndThree) {
    startLevel(2);
    stepUntil(3);
    m().skipbtnfun();
    EXPECT_FALSE(shown(m().Level_cams[4]));
    EXPECT_FALSE(shown(m().extraob[offroad::kLevel2Prop]));
    EXPECT_FALSE(playing(offroad::kLevel3Intro));
    EXPECT_TRUE(shown(m().ui));
    EXPECT_FALSE(shown(m().skipbtn));
    EXPECT_FALSE(shown(m().checkpoints[2])) << "level 2's checkpoints wait for its stop";

    // At exactly 2050 MB the skip leaves the level's extras out.
    engine.device().overrideMemoryMB(2050);
    // Prop, panel and destination appear at either memory size; only checkpoints and traffic
    // depend on the limit.
    startLevel(3);
    m().skipbtnfun();
    EXPECT_FALSE(shown(m().Level_cams[6]));
    EXPECT_FALSE(playing(offroad::kLevel4IntroA));
    EXPECT_TRUE(shown(m().instructionpanel[1]));
    EXPECT_TRUE(shown(m().extraob[offroad::kLevel3Prop]));
    EXPECT_TRUE(shown(m().destinationpoint[1]));
    EXPECT_FALSE(shown(m().checkpoints[3]));
    EXPECT_TRUE(wheelsOn());
    engine.device().overrideMemoryMB(2051);
    startLevel(3);
    m().skipbtnfun();
    EXPECT_TRUE(shown(m().checkpoints[3]));
    // The skip shows traffic from 2051 MB, whereas an intro that runs to its end, as tested on
    // level 4, shows none at 5000 MB.
    EXPECT_TRUE(shown(m().Traffic[3]));
}

TEST_F(OffroadIntroTest, LevelsWithoutASkipButtonIgnoreTheSkip) {
    startLevel(4);
    stepUntil(2);
    m().skipbtnfun();
    EXPECT_FALSE(shown(m().ui));
    stepUntil(13.15);
    EXPECT_TRUE(shown(m().ui)) << "the intro runs to its end";
}

}  // namespace
