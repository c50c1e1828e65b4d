// The day city level controller on the shipped scene: its start, the intro
// and the skip of every level, the passenger script, the results and the
// ways out, the weather buttons and the driving aids.
#include <gtest/gtest.h>

#include <set>

#include <string>

#include "day_fixture.h"
#include "kit/chase_camera.h"
#include "kit/vehicle_controller.h"
#include "platform/settings.h"
#include "platform/url_opener.h"

using namespace engine;
using testing_support::DayFixture;

namespace {

// Delays are tested from both sides, with a check shortly before the due time and one shortly
// after, in game seconds stepped by the fixture. The controller is fetched again after a load,
// since the new scene has its own.
class GameManager2Test : public DayFixture {};

TEST_F(GameManager2Test, SceneStartShowsTheLevelAndVehicleAndCountsTimeFromOne) {
    startLevel(3, 2);
    GameManager2& c = controller();
    EXPECT_EQ(c.myTime, 1);
    EXPECT_TRUE(shown(c.levels[3]));
    EXPECT_FALSE(shown(c.levels[0]));
    EXPECT_TRUE(shown(c.Players[2]));
    EXPECT_FALSE(shown(c.Players[0]));
    auto at = bus().transform().position();
    auto start = c.startpos[3]->transform().position();
    // Half a unit of slack allows for what the first frame does to the vehicle; its height is not
    // compared.
    EXPECT_NEAR(at.x, start.x, 0.5);
    EXPECT_NEAR(at.z, start.z, 0.5);
    EXPECT_GE(c.Audio, 0);
    EXPECT_LT(c.Audio, 5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(engine.render().targetFrameRate, 0);
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_EQ(engine.render().sleepTimeout, RenderSettings::kNeverSleep);
    stepGame(5);
    EXPECT_EQ(c.myTime, 6);
}

struct MemoryCase {
    int memoryMB;
    int quality;
    float farClip;
};

TEST_F(GameManager2Test, GraphicsFollowTheDevicesMemoryAndTheSunIsAlwaysHidden) {
    // The sizes sit on both sides of the two limits, and a limit belongs to the lower band: 5000
    // gets quality 1 and 3000 gets quality 2.
    for (MemoryCase m : {MemoryCase{5001, 0, 280}, {5000, 1, 180}, {3001, 1, 180}, {3000, 2, 130}}) {
        SCOPED_TRACE(m.memoryMB);
        engine.device().overrideMemoryMB(m.memoryMB);
        startLevel(9);  // no weather call of its own to change the light
        EXPECT_EQ(engine.render().qualityLevel, m.quality);
        EXPECT_FLOAT_EQ(controller().rcc_cam->get<Camera>()->farClipPlane, m.farClip);
        EXPECT_EQ(engine.render().targetFrameRate, 0) << "the scene's own start replaces the band's rate";
        EXPECT_FALSE(shown(controller().directionlight));
    }
}

TEST_F(GameManager2Test, TheChaseCameraFollowsTheVehiclesTable) {
    struct View {
        int vehicle;
        float distance, height;
    };
    // Vehicles n and n + 3 share a view: 1 and 4 both sit 15.5 back and 3.8 up.
    for (View v :
         {View{0, 18, 4}, {3, 18, 4}, {1, 15.5f, 3.8f}, {4, 15.5f, 3.8f}, {2, 16, 3.5f}, {5, 16, 3.5f}}) {
        SCOPED_TRACE(v.vehicle);
        startLevel(0, v.vehicle);
        auto rig = controller().mainrcc_cam->get<kit::ChaseCamera>();
        EXPECT_FLOAT_EQ(rig->distance, v.distance);
        EXPECT_FLOAT_EQ(rig->height, v.height);
    }
}

TEST_F(GameManager2Test, AVehicleIndexBeyondTheListKeepsTheRigsOwnViewAndTheSceneRunsOn) {
    // Index 6 is one past the last vehicle in the view table. The distance of 15 below is in no
    // row of that table, so it shows that the rig was left as the scene set it.
    startLevel(0, 6);
    auto rig = controller().mainrcc_cam->get<kit::ChaseCamera>();
    EXPECT_FLOAT_EQ(rig->distance, 15);
    EXPECT_FLOAT_EQ(rig->height, 3.5f);
    EXPECT_GE(errorCount(), 1);
    // 13 s outlasts the 12 s intro of level 0, so visible controls prove that the bad index did
    // not break off the intro.
    stepGame(13);
    EXPECT_TRUE(shown(controller().ui));
}

struct IntroCase {
    // Camera and sound are indices into Level_cams and allsounds.
    int level, camera, sound;
    double length;
    // The child of the vehicle's child 6 that is shown once the intro ends. In these cases it is
    // the level modulo 6, so level 8 shows marker 2.
    int marker;
    int weather;  // as the weather controller saves it: 0 day, 1 rain, 2 night
};

TEST_F(GameManager2Test, EachIntroShowsItsCameraAndSoundForItsLengthThenHandsOver) {
    const IntroCase cases[] = {{0, 0, 0, 12, 0, 0},  {1, 1, 15, 9, 1, 1},   {2, 2, 16, 10, 2, 2},
                               {3, 3, 16, 10, 3, 0}, {4, 5, 0, 9, 4, 1},    {5, 7, 16, 10, 5, 2},
                               {6, 10, 15, 9, 0, 0}, {7, 11, 16, 10, 1, 1}, {8, 12, 15, 10, 2, 2}};
    for (const IntroCase& t : cases) {
        SCOPED_TRACE(t.level);
        // Saves a weather other than the expected one, such as 0 where 2 is due; otherwise a level
        // that set nothing could pass.
        Prefs::setInt("Weather", (t.weather + 1) % 3);  // the level's weather overrides the saved one
        startLevel(t.level);
        GameManager2& c = controller();
        EXPECT_EQ(Prefs::getInt("Weather", -1), t.weather);
        EXPECT_TRUE(shown(c.Level_cams[t.camera]));
        EXPECT_TRUE(shown(c.panelanim));
        EXPECT_TRUE(playing(t.sound));
        EXPECT_FALSE(shown(c.ui));
        EXPECT_FALSE(drivingCameraOn());
        // For level 0 the controls are still hidden at 11.9 s and shown at 12.1 s.
        stepGame(t.length - 0.1);
        EXPECT_FALSE(shown(c.ui));
        EXPECT_TRUE(shown(c.Level_cams[t.camera]));
        stepGame(0.2);
        EXPECT_FALSE(shown(c.Level_cams[t.camera]));
        EXPECT_FALSE(shown(c.panelanim));
        EXPECT_TRUE(shown(c.ui));
        EXPECT_TRUE(drivingCameraOn());
        EXPECT_TRUE(c.gamemusic[0]->isPlaying());
        EXPECT_TRUE(shown(bus().child(6)->child(t.marker)));
        if (t.sound == 0) {
            EXPECT_FALSE(playing(0)) << "levels 0 and 4 stop their intro sound";
        }
    }
}

// Trying the three saved values in turn exposes a weather call whichever value it would write,
// since it could match only one of them. Camera 13 shows that the intro itself still starts.
TEST_F(GameManager2Test, TheLastLevelMakesNoWeatherCall) {
    for (int saved : {0, 1, 2}) {
        Prefs::setInt("Weather", saved);
        startLevel(9);
        EXPECT_TRUE(shown(controller().Level_cams[13]));
        EXPECT_EQ(Prefs::getInt("Weather", -1), saved);
    }
}

// Level 10 is one past the last. The calls that look things up by level have to get through
// without a valid entry, and the drop-off still has to lead to the results.
TEST_F(GameManager2Test, ALevelOutsideTheTablesRunsNoLevelStep) {
    startLevel(10);
    GameManager2& c = controller();
    EXPECT_FALSE(shown(c.panelanim));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_GE(errorCount(), 1);  // the lists report the index
    c.skipfun();
    c.pickdooropenfun();
    c.pickdoorclosefun();
    c.dooropenfun();
    // 16 s covers the 10 s from drop-off to completion and the 4 s after which the reward panel
    // replaces the first results panel.
    stepGame(16);
    EXPECT_TRUE(shown(c.rewardpanel)) << "the results still come";
}

TEST_F(GameManager2Test, TheSkipWithoutANetworkDoesNothing) {
    startLevel(3);
    // The network goes only after the load, so the scene has started normally and the refusal is
    // the skip's own.
    online(false);
    GameManager2& c = controller();
    c.skipfun();
    EXPECT_TRUE(shown(c.Level_cams[3]));
    EXPECT_FALSE(shown(c.instructionpanel[1]));
    EXPECT_FALSE(drivingCameraOn());
    stepGame(10.1);
    EXPECT_TRUE(shown(c.ui)) << "the intro ran its course";
}

struct SkipCase {
    int level;
    // Indices of the cameras the skip has to hide and the sounds it has to stop.
    std::vector<int> cameras, sounds;
    // The child is the part of the vehicle the skip switches on; the panel is an index into
    // instructionpanel.
    int child, panel;
};

TEST_F(GameManager2Test, TheSkipEndsTheIntroAtOnceByTheLevelsTable) {
    const SkipCase cases[] = {{0, {0, 1, 2}, {0, 4}, 2, 0},   {1, {3, 4}, {15, 16}, 4, 0},
                              {2, {6, 7, 8}, {21, 22}, 6, 0}, {3, {9}, {1}, 8, 1},
                              {4, {11, 12}, {5}, 10, 2},      {5, {14, 15}, {5, 1}, 4, 0},
                              {6, {17, 18}, {5, 1}, 6, 0},    {7, {19}, {5, 1}, 14, 0},
                              {8, {20, 21}, {5, 1}, 2, 0},    {9, {22, 23}, {5, 1}, 4, 0}};
    for (const SkipCase& t : cases) {
        SCOPED_TRACE(t.level);
        startLevel(t.level);
        GameManager2& c = controller();
        // The cameras and sounds are forced on first, because finding one off afterwards would
        // prove nothing if it had never been on.
        for (int cam : t.cameras) c.Level_cams[cam].show();
        for (int s : t.sounds) sound(s).play();
        c.skipfun();
        for (int cam : t.cameras) EXPECT_FALSE(shown(c.Level_cams[cam])) << "camera " << cam;
        for (int s : t.sounds) EXPECT_FALSE(playing(s)) << "sound " << s;
        EXPECT_FALSE(shown(c.idlepeople[t.level]));
        EXPECT_FALSE(shown(c.walkpeople[t.level]));
        EXPECT_FALSE(shown(c.panelanim));
        EXPECT_TRUE(drivingCameraOn());
        // activeSelf reads the object's own flag, whatever the state of its parents, where shown
        // needs the parents active too.
        EXPECT_TRUE(bus().child(t.child)->activeSelf());
        EXPECT_TRUE(shown(c.instructionpanel[t.panel]));
        EXPECT_TRUE(c.gamemusic[0]->isPlaying());
        EXPECT_EQ(c.skpbtn->activeSelf(), t.level == 0) << "only the first level keeps its skip button";
        // The last level brings no traffic even on this 8192 MB device.
        EXPECT_EQ(shown(c.traffic[t.level]), t.level != 9);
        // The first two levels have extras of their own: level 0 opens cutscene 0, level 1 opens
        // cutscene 1 and arrow 2.
        EXPECT_EQ(shown(c.cutscenes[0]), t.level == 0);
        EXPECT_EQ(shown(c.cutscenes[1]), t.level == 1);
        EXPECT_EQ(shown(c.directionarrows[2]), t.level == 1);
        EXPECT_FALSE(shown(c.ui)) << "the skip leaves the controls to the instruction panel";
        // 12.5 s is longer than the longest intro, 12 s, so an intro that was still running would
        // have shown the controls by now.
        stepGame(12.5);
        EXPECT_FALSE(shown(c.ui)) << "the intro's own end no longer comes";
    }
}

// After a skip the controls stay hidden until the panel is closed, so this button is the player's
// way back to driving. Level 3 is used because its skip opens panel 1.
TEST_F(GameManager2Test, TheInstructionPanelsCloseButtonBringsBackTheControls) {
    startLevel(3);
    controller().skipfun();
    ASSERT_TRUE(press("instruction1close"));
    EXPECT_FALSE(shown(controller().instructionpanel[1]));
    EXPECT_TRUE(shown(controller().ui));
}

TEST_F(GameManager2Test, OnASmallDeviceTheSkipBringsNoTraffic) {
    // 3000 MB is the largest size still in the small band; level 2 does get traffic after a skip
    // on the fixture's 8192 MB.
    engine.device().overrideMemoryMB(3000);
    startLevel(2);
    controller().skipfun();
    EXPECT_FALSE(shown(controller().traffic[2]));
}

// Follows one boarding from the open button to driving on: the doors open after 0.5 s, the close
// button comes 40 s later, and closing leads through a black cover back to the driving camera.
TEST_F(GameManager2Test, BoardingWaitsFortyGameSecondsAndEndsAtNormalSpeed) {
    startLevel(2);
    finishIntro();
    GameManager2& c = controller();
    // Shown by hand, as the test enters no stop; the call then has something to hide.
    c.pickdooropen.show();
    c.pickdooropenfun();
    EXPECT_FALSE(shown(c.pickdooropen));
    EXPECT_FALSE(shown(c.idlepeople[2]));
    EXPECT_FALSE(drivingCameraOn());
    // The passenger group is the level modulo 5, here 2.
    EXPECT_TRUE(shown(bus().child(0)->child(2)));
    EXPECT_TRUE(shown(c.btn2x));
    stepGame(0.45);
    EXPECT_FALSE(animatorOpen());
    stepGame(0.1);
    EXPECT_TRUE(animatorOpen());
    EXPECT_TRUE(bus().get<Animator>()->enabled());
    EXPECT_TRUE(playing(2));
    c.Animation2XSpeed(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2);
    // stepGame follows the scaled clock, so at double speed it needs half the frames. The total is
    // 0.45 + 0.1 + 39.8 = 40.35 s, just short of the 40.5 s at which the close button is due.
    stepGame(39.8);  // game time, twice as fast
    EXPECT_FALSE(shown(c.pickdoorclose));
    stepGame(0.2);
    EXPECT_TRUE(shown(c.pickdoorclose));
    EXPECT_FALSE(shown(c.btn2x));
    // Boarding has to undo the speed-up itself, or the drive would go on at double speed.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    c.pickdoorclosefun();
    EXPECT_FALSE(shown(c.pickdoorclose));
    EXPECT_TRUE(shown(c.checkpoints[2]));
    EXPECT_FALSE(animatorOpen());
    // The return to driving happens behind the cover about 2 s after the doors close: passengers
    // hidden, camera and controls back, drag low again. The cover is gone by half a second later.
    stepGame(2.05);
    EXPECT_TRUE(shown(c.black_p));
    EXPECT_FALSE(shown(bus().child(0)->child(2)));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(shown(c.mainrcc_cam));
    EXPECT_TRUE(shown(c.ui));
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    EXPECT_TRUE(shown(bus().child(4)->child(0)));
    stepGame(0.5);
    EXPECT_FALSE(shown(c.black_p));
    EXPECT_TRUE(shown(c.traffic[2]));
}

TEST_F(GameManager2Test, BoardingSwitchesEachLevelsArrowsAndUsesItsPassengerGroup) {
    // Indexed by level; -1 marks a level that hides no arrow.
    const int hidden[] = {3, 5, 7, 9, 0, -1, -1, -1, -1, -1};
    const int shownArrow[] = {4, 6, 8, 10, 1, 12, 13, 14, 15, 16};
    for (int L = 0; L < 10; ++L) {
        SCOPED_TRACE(L);
        startLevel(L);
        GameManager2& c = controller();
        // Arrows of other levels lie under hidden level roots: their own flags tell.
        for (int k = 0; k < 17; ++k) c.directionarrows[k].show();
        // The arrows start opposite to what is due: the one to be shown is off and the others are
        // on. On level 0, arrow 4 has to come on and arrow 3 go off, while the other fifteen stay
        // on, so a stray switch is noticed too.
        c.directionarrows[shownArrow[L]].hide();
        c.pickdooropenfun();
        EXPECT_TRUE(shown(bus().child(0)->child(L % 5)));
        c.pickdoorclosefun();
        // The arrows are compared only after the 2 s that follow the closing of the doors.
        stepGame(2.1);
        for (int k = 0; k < 17; ++k)
            EXPECT_EQ(c.directionarrows[k]->activeSelf(), k != hidden[L]) << "arrow " << k;
    }
}

TEST_F(GameManager2Test, TheDropOffStopsTheEngineAndCompletesTenSecondsLater) {
    startLevel(6);
    finishIntro();
    GameManager2& c = controller();
    auto engineOf = [&] { return bus().get<kit::VehicleController>()->engineRunning; };
    ASSERT_TRUE(engineOf());
    // These three are switched on by hand so that the drop-off has something to clear.
    bus().child(4)->child(0).show();
    c.addcount.show();
    c.dooropen.show();
    c.dooropenfun();
    EXPECT_FALSE(shown(c.addcount));
    EXPECT_FALSE(shown(c.dooropen));
    EXPECT_TRUE(shown(c.extraob[10]));
    EXPECT_TRUE(playing(4));
    EXPECT_TRUE(playing(2));
    EXPECT_FALSE(shown(bus().child(4)->child(0)));
    EXPECT_TRUE(shown(bus().child(1)->child(1)));  // level 6 mod 5
    EXPECT_TRUE(animatorOpen());
    EXPECT_FALSE(engineOf());
    // The drop-off completes at 10 s and the first results panel stays for 4 s: it is absent at
    // 9.9 s, present at 10.1 s and 13.9 s, and replaced by the reward at 14.1 s.
    stepGame(9.9);
    EXPECT_FALSE(shown(c.v_panel));
    stepGame(0.2);
    EXPECT_TRUE(shown(c.v_panel));
    EXPECT_FALSE(shown(c.extraob[10]));
    EXPECT_FALSE(c.gamemusic[0]->isPlaying());
    stepGame(3.8);
    EXPECT_TRUE(shown(c.v_panel));
    stepGame(0.2);
    EXPECT_FALSE(shown(c.v_panel));
    EXPECT_TRUE(shown(c.rewardpanel));
    EXPECT_TRUE(shown(c.ratepanel)) << "the rating sits over the reward until it is answered";
}

TEST_F(GameManager2Test, TheResultsTimeCountsFromOneAtTheScenesStart) {
    startLevel(0);
    stepGame(75);
    controller().complete();
    // The timer starts at 1, so 75 s read as 76, which is 01:16.
    EXPECT_EQ(controller().timeTaken->text, "01:16");
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes run on past 59 without turning into hours: 6061 s is 101 × 60 + 1, hence 101:01.
    for (Case t :
         {Case{1, "00:01"}, {59, "00:59"}, {60, "01:00"}, {3599, "59:59"}, {3600, "60:00"}, {6061, "101:01"}})
        EXPECT_EQ(GameManager2::formatTime(t.seconds), t.text);
}

// At 60 frames a second, whose frames are no whole binary fraction of a
// second, the timer counts on the very frame each second of game time ends.
TEST_F(GameManager2Test, AtSixtyFramesASecondTheTimerKeepsTimeForAnHour) {
    // startLevel is not used here, because it runs the first frame at the fixture's 64 frames a
    // second and this test needs 60 from the start.
    LevelSelectionDay::LevelNo = 0;
    ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayDay));
    const Ticks frame = frameTicks(60);
    engine.step(frame);  // the scene's start, where the timer reads 1
    const Ticks start = engine.clock().timeTicks();
    GameManager2& c = controller();
    // The seconds count from the scene's start, not from the previous call, so the later calls
    // only step the difference. Comparing whole ticks keeps rounding errors from adding up over an
    // hour.
    auto completedAfter = [&](double seconds) {
        while (engine.clock().timeTicks() - start < toTicks(seconds)) engine.step(frame);
        c.complete();
        return c.timeTaken->text;
    };
    EXPECT_EQ(completedAfter(75), "01:16");
    // The timer needs nothing of the level's world: without it the hour runs fast.
    for (const auto& root : engine.scenes().active().roots())
        if (!std::set<std::string>{"manager", "Canvas", "sounds"}.count(root->name())) root->destroy();
    // The timer's head start of 1 turns 3599 s into 60:00. Being off by a single frame at either
    // of these two moments could show the neighbouring second.
    EXPECT_EQ(completedAfter(3599), "60:00");
    EXPECT_EQ(completedAfter(3600), "60:01");
}

TEST_F(GameManager2Test, TheCompletePanelShowsTheSumPaidAndTheBalanceAfterTheLastPay) {
    // A balance to begin with separates the two figures: the level pays 500 + 500 = 1000, while
    // the total becomes 1100.
    Prefs::setInt("TotalCash", 100);
    startLevel(4);
    GameManager2& c = controller();
    c.rewardpanel.show();
    c.rateuslater();
    c.rewardfun();
    EXPECT_EQ(cash(), 1100);
    EXPECT_FALSE(shown(c.rewardpanel));
    EXPECT_TRUE(shown(c.completepanel));
    EXPECT_EQ(c.levelcoins->text, "1000");
    EXPECT_EQ(c.rewardlevelcoins->text, "1000");
    EXPECT_EQ(c.totalcoins->text, "1100");
    EXPECT_EQ(c.rewardtotalcoins->text, "1100");
    EXPECT_EQ(savedLevel(4), 1);
}

TEST_F(GameManager2Test, TheRatingButtonsPayAndRecordTheLevel) {
    platform::Settings settings;
    settings.links.store = "https://coachline.example/day-store";
    const auto installed = platform::Settings::install(settings);
    Prefs::setInt("TotalCash", 100);
    startLevel(4);
    GameManager2& c = controller();
    c.rewardpanel.show();
    // Muted first, so that the full volume checked below has to come from the rating button.
    engine.audio().setMasterVolume(0);
    c.rateuslater();
    EXPECT_FALSE(shown(c.ratepanel));
    EXPECT_TRUE(shown(c.rewardpanel));
    EXPECT_EQ(cash(), 600);
    EXPECT_EQ(c.totalcoins->text, "600");
    EXPECT_EQ(c.rewardtotalcoins->text, "600");
    EXPECT_EQ(c.levelcoins->text, "500");
    EXPECT_EQ(c.rewardlevelcoins->text, "500");
    EXPECT_EQ(savedLevel(4), 1);
    EXPECT_FLOAT_EQ(volume(), 1);

    // The saved balance of 600 carries over into this load; only the level's own record starts at
    // 0.
    startLevel(7);
    controller().rateus();
    EXPECT_EQ(platform::UrlOpener::lastOpened(), "https://coachline.example/day-store");
    // The store page opens at once but the pay waits 1 s: nothing at 0.9 s, then 500 coins and the
    // record by 1.1 s.
    stepGame(0.9);
    EXPECT_EQ(cash(), 600);
    EXPECT_EQ(savedLevel(7), 0);
    stepGame(0.2);
    EXPECT_EQ(cash(), 1100);
    EXPECT_EQ(savedLevel(7), 1);
    EXPECT_EQ(controller().rewardtotalcoins->text, "1100");
    EXPECT_EQ(controller().totalcoins->text, "1100");
}

TEST_F(GameManager2Test, FailStopsTheEngineAndShowsTheFailPanel) {
    startLevel(1);
    finishIntro();
    // Muted beforehand, because failing has to bring the sound back.
    engine.audio().setMasterVolume(0);
    controller().fail();
    EXPECT_FALSE(bus().get<kit::VehicleController>()->engineRunning);
    EXPECT_TRUE(shown(controller().fail_p));
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // The engine only ever stops: a second fail, or the doors opened after one, leave it off.
    controller().fail();
    EXPECT_FALSE(bus().get<kit::VehicleController>()->engineRunning);
    controller().dooropenfun();
    EXPECT_FALSE(bus().get<kit::VehicleController>()->engineRunning);
}

TEST_F(GameManager2Test, PauseMutesTheLevelButGameTimeRunsOn) {
    startLevel(0);
    GameManager2& c = controller();
    c.Pause();
    EXPECT_TRUE(shown(c.pause_p));
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    const int before = c.myTime;
    // With the time scale still 1, three whole seconds add exactly 3 to the count, wherever within
    // a second the pause began.
    stepGame(3);
    EXPECT_EQ(c.myTime, before + 3);
    c.resume();
    EXPECT_TRUE(shown(c.addloadingpannel));
    // Resuming takes 4 s behind the loading panel, and the pause panel stays up until then.
    stepGame(3.9);
    EXPECT_TRUE(shown(c.pause_p));
    stepGame(0.2);
    EXPECT_FALSE(shown(c.pause_p));
    EXPECT_FALSE(shown(c.addloadingpannel));
    EXPECT_FLOAT_EQ(volume(), 1);
}

TEST_F(GameManager2Test, RestartAndNextReloadTheSceneAfterTheirCover) {
    startLevel(3);
    controller().restart();
    EXPECT_TRUE(shown(controller().addloadingpannel));
    stepGame(3.9);
    EXPECT_TRUE(shown(controller().addloadingpannel));
    stepGame(0.2);
    // The reload is only requested when the cover ends; this carries it out, and the frame after
    // it starts the new scene.
    applyPendingLoads();
    stepFrames(1);
    EXPECT_EQ(engine.scenes().active().name(), "Gameplay2");
    EXPECT_FALSE(shown(controller().addloadingpannel)) << "a fresh scene";
    EXPECT_EQ(LevelSelectionDay::LevelNo, 3);

    controller().next();
    EXPECT_TRUE(shown(controller().addloadingpannel));
    stepGame(3.9);
    // The level number moves on only when the cover ends, so until then the running scene still
    // sees its own level.
    EXPECT_EQ(LevelSelectionDay::LevelNo, 3);
    stepGame(0.2);
    applyPendingLoads();
    stepFrames(1);
    EXPECT_EQ(LevelSelectionDay::LevelNo, 4);
    EXPECT_TRUE(shown(controller().levels[4]));
}

TEST_F(GameManager2Test, NextOnTheLastLevelGoesToTheModeScreenAtOnce) {
    startLevel(9);
    controller().next();
    EXPECT_FALSE(shown(controller().addloadingpannel));
    applyPendingLoads();
    EXPECT_EQ(engine.scenes().active().name(), "Mode");
    // There is no tenth index to move to, so the number stays at 9.
    EXPECT_EQ(LevelSelectionDay::LevelNo, 9);
}

TEST_F(GameManager2Test, HomeStopsTimeAndLoadsTheMainMenu) {
    startLevel(3);
    controller().Pause();
    controller().home();
    // The stopped time scale is engine-wide; the fixture's destructor sets it back to 1, or later
    // tests would find their game clock standing still.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // Pause had muted the sound, and leaving has to restore it for the menu.
    EXPECT_FLOAT_EQ(volume(), 1);
    applyPendingLoads();
    EXPECT_EQ(engine.scenes().active().name(), "MainMenu");
}

TEST_F(GameManager2Test, GamerestartPutsTheVehicleBackWithoutAReload) {
    startLevel(5);
    finishIntro();
    GameManager2& c = controller();
    // Moved 40 units off, so that standing at the start again can only be the work of the restart.
    bus().transform().setPosition(bus().transform().position() + Vec3{0, 0, 40});
    c.Gamerestart();
    // The body is kinematic and not interpolated for half a second after being put back, so
    // physics forces don't move it meanwhile: still held at 0.45 s, free at 0.55 s.
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(body().interpolate);
    auto start = c.startpos[5]->transform().position();
    EXPECT_NEAR(bus().transform().position().z, start.z, 0.01);
    stepGame(0.45);
    EXPECT_TRUE(body().isKinematic);
    stepGame(0.1);
    EXPECT_FALSE(body().isKinematic);
    EXPECT_TRUE(body().interpolate);
    EXPECT_TRUE(shown(c.levels[5]));
}

struct SkyCase {
    const char* button;
    int memoryMB;
    // Index into the controller's list of sky materials.
    int material;
    bool sun, rain, wetFloor;
    float ambientRed;  // 0.5 where the button leaves the light alone
};

// Each case starts from the rain as the rain button leaves it, so that each
// button shows what it clears; 4096 MB is not above the rich threshold.
TEST_F(GameManager2Test, TheWeatherButtonsSwitchTheSkyAndOnRichDevicesTheLightAndRain) {
    // At 4096 MB the evening button changes only the sky, so its row keeps the rain, the wet floor
    // and the grey light from the setup. The day button clears the rain on both sizes but shows
    // the sun only on the larger.
    const SkyCase cases[] = {
        {"daybtn", 8192, 0, true, false, false, 173 / 255.0f},
        {"daybtn", 4096, 0, false, false, false, 1},
        {"eveningbtn", 8192, 1, false, false, false, 251 / 255.0f},
        {"eveningbtn", 4096, 1, false, true, true, 0.5f},
        {"rainbtn", 8192, 2, false, true, true, 191 / 255.0f},
        {"rainbtn", 4096, 2, false, true, true, 0.5f},
    };
    for (const SkyCase& t : cases) {
        SCOPED_TRACE(std::string(t.button) + " " + std::to_string(t.memoryMB));
        engine.device().overrideMemoryMB(t.memoryMB);
        startLevel(9);
        finishIntro();
        GameManager2& c = controller();
        c.skyboxobjects[0].show();
        c.mainfloorcity[1].show();
        c.mainfloorcity[0].hide();
        sound(7).play();
        c.directionlight.show();
        // A grey of 0.5 matches none of the lights the buttons set, so it tells an untouched light
        // from a changed one.
        engine.render().ambientLight = {0.5f, 0.5f, 0.5f, 1};
        ASSERT_TRUE(press(t.button));
        EXPECT_EQ(engine.render().skybox, c.skyboxesmat[t.material]);
        if (std::string(t.button) != "eveningbtn") {
            EXPECT_EQ(shown(c.directionlight), t.sun);
        }
        EXPECT_EQ(shown(c.skyboxobjects[0]), t.rain);
        EXPECT_EQ(playing(7), t.rain);
        EXPECT_EQ(shown(c.mainfloorcity[1]), t.wetFloor);
        // The two floors exclude each other: the dry one shows exactly when the wet one does not.
        EXPECT_EQ(shown(c.mainfloorcity[0]), !t.wetFloor);
        EXPECT_NEAR(engine.render().ambientLight.r, t.ambientRed, 1e-4);
    }
}

TEST_F(GameManager2Test, TheEveningOnARichDeviceIsWarm) {
    startLevel(9);
    controller().Eveningsky();
    EXPECT_NEAR(engine.render().ambientLight.r, 251 / 255.0f, 1e-4);
    // Green and blue are checked here because the table of buttons compares red alone.
    EXPECT_NEAR(engine.render().ambientLight.g, 209 / 255.0f, 1e-4);
    EXPECT_NEAR(engine.render().ambientLight.b, 177 / 255.0f, 1e-4);
}

TEST_F(GameManager2Test, HornsAndTopSpeeds) {
    startLevel(0);
    finishIntro();
    GameManager2& c = controller();
    struct Horn {
        const char* button;
        int sound;
    };
    for (Horn h : {Horn{"hornbtn", 3}, {"horn2btn", 33}, {"horn3btn", 36}, {"horn4btn", 37}}) {
        ASSERT_TRUE(press(h.button));
        EXPECT_TRUE(playing(h.sound)) << h.button;
    }
    struct Speed {
        const char* button;
        float kmh;
    };
    // Pressed out of order, 70, then 110, then 90, to show that a button sets a fixed top speed
    // and does not step up from the last one.
    for (Speed s : {Speed{"speed1xbtn", 70}, {"speed3xbtn", 110}, {"speed2xbtn", 90}}) {
        ASSERT_TRUE(press(s.button));
        EXPECT_FLOAT_EQ(bus().get<kit::VehicleController>()->maxSpeed, s.kmh) << s.button;
    }
    c.dragon();
    EXPECT_TRUE(shown(c.mobiledrag));
    c.dragoff();
    EXPECT_FALSE(shown(c.mobiledrag));
    c.fogon();
    EXPECT_TRUE(engine.render().fog);
    c.fogoff();
    EXPECT_FALSE(engine.render().fog);
    // A drag of 10 stands for a held vehicle; both race calls have to release it to the driving
    // value, so it is set again between them.
    body().drag = 10;
    c.racedabao();
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    body().drag = 10;
    c.racechoro();
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
}

TEST_F(GameManager2Test, CruiseHoldsThePedalUntilItIsReleased) {
    startLevel(0);
    finishIntro();
    GameManager2& c = controller();
    auto pedal = find("accelerator")->get<kit::AcceleratorButton>();
    body().drag = 10;
    ASSERT_TRUE(press("cruizebtn"));
    EXPECT_TRUE(pedal->pressed);
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    // While cruise is on its button is disabled, so the second press is refused; switching cruise
    // off releases the pedal and enables the button again.
    EXPECT_FALSE(c.cruizebtn->get<Button>()->interactable);
    EXPECT_FALSE(press("cruizebtn"));
    ASSERT_TRUE(press("cruiseoffbtn"));
    EXPECT_FALSE(pedal->pressed);
    EXPECT_TRUE(c.cruizebtn->get<Button>()->interactable);
}

TEST_F(GameManager2Test, EachAnnouncementPlaysAloneAndLightsItsOwnButton) {
    startLevel(0);
    finishIntro();
    GameManager2& c = controller();
    // The order jumps about so that each press has an earlier announcement to silence, after the
    // first. Numbers count from 1: for n = 2 the button is elanbuttons1, the sound is 10 and the
    // highlight belongs to entry 1.
    for (int n : {2, 5, 1, 4, 3}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(press("elanbuttons" + std::to_string(n - 1)));
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(playing(8 + k), k == n) << "announcement " << k;
            EXPECT_EQ(shown(c.elanbuttons[k - 1]->child(0)), k == n) << "highlight " << k;
        }
    }
}

TEST_F(GameManager2Test, TheEngineButtonWorksOnce) {
    startLevel(0);
    finishIntro();
    GameManager2& c = controller();
    ASSERT_TRUE(press("enginebtn"));
    EXPECT_FALSE(c.enginebtn->get<Button>()->interactable);
    // The button's first child goes dark with the press, and the disabled button then refuses a
    // second one.
    EXPECT_FALSE(shown(c.enginebtn->child(0)));
    EXPECT_FALSE(press("enginebtn"));
}

}  // namespace
