/*
 * Checks how a run ends or is interrupted: completion, failure, pause, restart, next level, home
 * and the reward buttons. Most of these actions put up a cover panel at once and do their real
 * work when it comes down, so the tests look just before and just after two, four or six seconds.
 * Coins and settings in Prefs and the static level number carry over a scene load, while the
 * controller does not and has to be fetched again afterwards.
 */
#include <gtest/gtest.h>

#include "modes/route/route_bus.h"
#include "modes/route/route_fixture.h"

using namespace engine;
using testing_support::RouteFixture;

namespace {

class RouteResultsTest : public RouteFixture {
  protected:
    std::string activeScene() { return engine.scenes().active().name(); }
    // Finds a label by its object name and dereferences it without a check, so the name must exist
    // in the scene.
    Text& text(std::string_view name) { return *find(name)->get<Text>(); }
};

TEST_F(RouteResultsTest, CompletionPaysFiveHundredRecordsTheLevelAndPaysAgainTheSecondTime) {
    startLevel(2);
    GameplayController& c = controller();
    Prefs::setInt("TotalCash", 40);
    c.complete();
    EXPECT_TRUE(shown(c.addloadingpannel));
    stepSeconds(3.9);
    EXPECT_FALSE(shown(c.completepanel));
    // The coins are paid when the cover goes, not when complete is called: still 40 after 3.9 s,
    // then 40 + 500 = 540.
    EXPECT_EQ(cash(), 40);
    stepSeconds(0.2);
    EXPECT_FALSE(shown(c.addloadingpannel));
    EXPECT_TRUE(shown(c.completepanel));
    EXPECT_EQ(cash(), 540);
    EXPECT_EQ(text("totalcoins").text, "540");
    EXPECT_EQ(text("levelcoins").text, "500");
    EXPECT_EQ(Prefs::getInt("Leveloffroad2", 0), 1);
    // Completing level 2 writes its own key and creates none for level 3.
    EXPECT_FALSE(Prefs::hasKey("Leveloffroad3"));

    // A level already recorded pays in full again: 540 + 500 = 1040.
    c.complete();
    stepSeconds(4.1);
    EXPECT_EQ(cash(), 1040);
    EXPECT_EQ(text("totalcoins").text, "1040");
}

TEST_F(RouteResultsTest, CompletionEndsTheControllersRoutinesButNotTheBusZones) {
    startLevel(1);
    GameplayController& c = controller();
    stepSeconds(2);
    c.complete();  // during the intro: its closecam goes
    // At 42 s the 30-second intro is long past its end, so a level camera still showing means the
    // routine that would close it was stopped.
    stepSeconds(40);
    EXPECT_TRUE(shown(c.Level_cams[1])) << "the intro never ended";
    EXPECT_TRUE(shown(c.completepanel));
}

TEST_F(RouteResultsTest, FailSilencesTheGameShowsTheBalanceAndARestartBringsTheSoundBack) {
    startLevel(1);
    GameplayController& c = controller();
    Prefs::setInt("TotalCash", 75);
    c.fail();
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_TRUE(shown(c.addloadingpannel));
    stepSeconds(4.1);
    EXPECT_TRUE(shown(c.fail_p));
    EXPECT_FALSE(shown(c.addloadingpannel));
    EXPECT_EQ(text("failtotalcoins").text, "75");
    // Failing shows the balance but neither adds to it nor takes from it.
    EXPECT_EQ(cash(), 75);
    EXPECT_FLOAT_EQ(volume(), 0);

    ASSERT_TRUE(press("failrestartbtn"));
    EXPECT_TRUE(shown(c.addloadingpannel));
    stepSeconds(3.9);
    EXPECT_FLOAT_EQ(volume(), 0);
    // The sound stays off until the reload. The new scene's start then sets it to full, as no
    // volume has been saved.
    stepSeconds(0.2);  // the reload, then the scene's own start
    stepFrames(1);
    EXPECT_EQ(activeScene(), "Gameplay offroad New");
    // c refers to the controller of the scene that was unloaded, so the new one is asked for here.
    EXPECT_FALSE(shown(controller().fail_p));
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 1);
}

TEST_F(RouteResultsTest, ACompletionBehindTheFailPanelStillPays) {
    startLevel(0);
    GameplayController& c = controller();
    c.fail();
    stepSeconds(4.1);
    ASSERT_TRUE(shown(c.fail_p));
    // A failure does not block a later completion: the panel, the coins and the level record all
    // still come.
    c.complete();
    stepSeconds(4.1);
    EXPECT_TRUE(shown(c.completepanel));
    EXPECT_EQ(cash(), 500);
    EXPECT_EQ(Prefs::getInt("Leveloffroad0", 0), 1);
}

TEST_F(RouteResultsTest, PauseBrakesTheBusWhileGameTimeRunsOnAndResumeRestoresTheSavedVolume) {
    startLevel(1);
    finishIntro();
    GameplayController& c = controller();
    Prefs::setFloat("VolumeValue", 0.4f);
    // Doubled first, so that the drop to 1 is visible. Pausing sets normal speed rather than 0,
    // and the drag of 50 holds the bus.
    c.Animation2XSpeed(2);
    ASSERT_TRUE(press("pausebtn"));
    EXPECT_TRUE(shown(c.pause_p));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_FLOAT_EQ(body().drag, 50);
    double before = engine.clock().time();
    stepSeconds(1);
    EXPECT_NEAR(engine.clock().time() - before, 1, 0.02) << "game time runs behind the panel";

    ASSERT_TRUE(press("resumebtn"));
    EXPECT_TRUE(shown(c.addloadingpannel));
    // Resuming takes four seconds. Until then the pause panel stays up behind the cover;
    // afterwards drag and volume return together.
    stepSeconds(3.9);
    EXPECT_TRUE(shown(c.pause_p));
    stepSeconds(0.2);
    EXPECT_FALSE(shown(c.pause_p));
    EXPECT_FALSE(shown(c.addloadingpannel));
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    EXPECT_FLOAT_EQ(volume(), 0.4f);
}

TEST_F(RouteResultsTest, ThePauseRoutineHidesItsPanelAndShowsThePauseAfterTheShortCover) {
    startLevel(1);
    GameplayController& c = controller();
    c.pause_Ad_Panel.show();
    ASSERT_TRUE(press("pauseadgo"));
    EXPECT_FALSE(shown(c.pause_Ad_Panel));
    EXPECT_TRUE(shown(c.addloadingpannel2));
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_FLOAT_EQ(body().drag, 50);
    // Silence and brakes came with the press; the pause panel itself waits for the two-second
    // cover.
    stepSeconds(1.9);
    EXPECT_FALSE(shown(c.pause_p));
    stepSeconds(0.2);
    EXPECT_FALSE(shown(c.addloadingpannel2));
    EXPECT_TRUE(shown(c.pause_p));
}

TEST_F(RouteResultsTest, NextRaisesTheLevelAndReloadsAfterItsCover) {
    startLevel(2);
    GameplayController& c = controller();
    c.next();
    EXPECT_TRUE(shown(c.addloadingpannel));
    stepSeconds(3.9);
    // The number is raised at the end of the cover, together with the reload, so up to then level
    // 2 is still the selected one.
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 2);
    stepSeconds(0.2);
    stepFrames(1);
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 3);
    EXPECT_EQ(Prefs::getInt("CurrentLevelNumber", -1), 3);
    EXPECT_EQ(activeScene(), "Gameplay offroad New");
    EXPECT_TRUE(shown(controller().levels[3]));
}

TEST_F(RouteResultsTest, NextOnTheLastLevelGoesHomeAtOnce) {
    startLevel(5);
    GameplayController& c = controller();
    c.next();
    EXPECT_FALSE(shown(c.addloadingpannel));
    // The load was requested without a cover and is carried out here. With no level after 5,
    // neither the static number nor the saved one is touched.
    applyPendingLoads();
    EXPECT_EQ(activeScene(), "MainMenu");
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 5);
    EXPECT_FALSE(Prefs::hasKey("CurrentLevelNumber"));
}

TEST_F(RouteResultsTest, DelayedNextGoesToTheLevelScreenOrHomeAfterTheLastLevel) {
    struct Case {
        int level;
        const char* scene;
        int levelAfter;
    };
    // Level 4 still has a successor and goes to the level screen as 5; level 5 has none, goes to
    // the main menu and keeps its number.
    for (Case k : {Case{0, "Level", 1}, Case{4, "Level", 5}, Case{5, "MainMenu", 5}}) {
        SCOPED_TRACE(k.level);
        startLevel(k.level);
        ASSERT_TRUE(call("GameplayController", "CoRoutinePlayer", std::string("delayNextAd")));
        EXPECT_EQ(Prefs::getInt("ComesFromClickNext", -1), 1);
        EXPECT_TRUE(shown(controller().addloadingpannel));
        stepSeconds(5.9);
        EXPECT_EQ(activeScene(), "Gameplay offroad New");
        stepSeconds(0.2);
        EXPECT_EQ(activeScene(), k.scene);
        EXPECT_EQ(LevelSelectionoffroad::LevelNo, k.levelAfter);
    }
}

TEST_F(RouteResultsTest, TheDelayedNextDecidesAtItsStartWhetherThereIsANextLevel) {
    startLevel(4);
    ASSERT_TRUE(call("GameplayController", "CoRoutinePlayer", std::string("delayNextAd")));
    // The choice of scene was made with level 4, so it stays "Level" although 5 would lead home.
    // The number is read later, when the cover ends, and so becomes 5 + 1 = 6.
    LevelSelectionoffroad::LevelNo = 5;  // moved on behind the cover
    stepSeconds(6.1);
    EXPECT_EQ(activeScene(), "Level");
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 6);
}

TEST_F(RouteResultsTest, HomeWaysAndTheDelayedRestart) {
    startLevel(1);
    controller().Animation2XSpeed(3);
    ASSERT_TRUE(call("GameplayController", "home"));
    EXPECT_EQ(activeScene(), "MainMenu");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    startLevel(1);
    Prefs::setFloat("VolumeValue", 0.7f);
    ASSERT_TRUE(call("GameplayController", "CoRoutinePlayer", std::string("delayHomeAd")));
    // The saved flag is 0 for the way home and 1 for the delayed next, so the two can be told
    // apart after the load.
    EXPECT_EQ(Prefs::getInt("ComesFromClickNext", -1), 0);
    EXPECT_FLOAT_EQ(volume(), 0.7f);
    stepSeconds(5.9);
    EXPECT_EQ(activeScene(), "Gameplay offroad New");
    stepSeconds(0.2);
    EXPECT_EQ(activeScene(), "MainMenu");

    startLevel(3);
    ASSERT_TRUE(call("GameplayController", "CoRoutinePlayer", std::string("delayRestart")));
    EXPECT_TRUE(shown(controller().addloadingpannel));
    // A restart loads the scene that is already active, so its name cannot show the change; the
    // count of finished loads can.
    int loads = engine.scenes().loadsCompleted();
    stepSeconds(5.9);
    EXPECT_EQ(engine.scenes().loadsCompleted(), loads);
    stepSeconds(0.2);
    EXPECT_EQ(engine.scenes().loadsCompleted(), loads + 1);
    EXPECT_EQ(activeScene(), "Gameplay offroad New");
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 3);
}

TEST_F(RouteResultsTest, AnUnknownRoutineNameIsReportedAndNothingRuns) {
    startLevel(1);
    // The intro does have a routine of this name, but CoRoutinePlayer starts just the ones it
    // knows and reports the rest.
    ASSERT_TRUE(call("GameplayController", "CoRoutinePlayer", std::string("closecam")));
    EXPECT_TRUE(log.contains("GameplayController.CoRoutinePlayer: there is no routine named \"closecam\""));
    EXPECT_FALSE(shown(controller().addloadingpannel));
}

TEST_F(RouteResultsTest, BonusAndRewardButtons) {
    startLevel(1);
    GameplayController& c = controller();
    c.complete();
    stepSeconds(4.1);
    ASSERT_EQ(text("totalcoins").text, "500");

    ASSERT_TRUE(press("bonusbtn"));
    EXPECT_TRUE(shown(c.addloadingpannel2));
    stepSeconds(1.1);
    EXPECT_FALSE(shown(c.addloadingpannel2));
    EXPECT_TRUE(shown(c.rewardpanel));
    // The bonus adds 200 once its cover is gone: 500 + 200 = 700.
    EXPECT_EQ(cash(), 700);
    EXPECT_EQ(text("totalcoins").text, "500") << "the balance texts are not refreshed";
    stepSeconds(2);
    EXPECT_FALSE(shown(c.rewardpanel));

    c.completepanel.hide();
    c.rewardPanelComplete.show();
    // Three claims are pressed in a row, yet the balance stays at 700. What they bring, after two
    // seconds, is the change from the reward panel back to the completion panel.
    ASSERT_TRUE(press("claimdoublebtn"));
    ASSERT_TRUE(press("claimrewardbtn"));
    ASSERT_TRUE(press("claimbtn"));
    stepSeconds(1.9);
    EXPECT_FALSE(shown(c.completepanel));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(c.completepanel));
    EXPECT_FALSE(shown(c.rewardPanelComplete));
    EXPECT_FALSE(shown(c.addloadingpannel2));
    EXPECT_EQ(cash(), 700);

    c.interstialAdcallFunc();
    EXPECT_TRUE(shown(c.addloadingpannel2));
    stepSeconds(1.6);
    EXPECT_FALSE(shown(c.addloadingpannel2));
}

}  // namespace
