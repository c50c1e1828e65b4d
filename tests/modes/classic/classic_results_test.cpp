/*
 * Checks how a classic level ends and what its panel buttons do to the coins, the level record,
 * the volume, the time scale and the loaded scene. Each test starts a level with startLevel, then
 * calls the manager or presses a button, and steps game time where a wait is involved. A load
 * replaces the GameManager, so a test that goes on in the new scene asks manager() again instead
 * of using its old reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/classic/classic_fixture.h"

using testing_support::ClassicFixture;

namespace {

class ClassicResultsTest : public ClassicFixture {
  protected:
    // Runs after the base constructor has set 8192 MB, so the smaller size is the one startLevel
    // meets, and no intro delays the checks.
    ClassicResultsTest() { engine.device().overrideMemoryMB(1024); }  // straight at the wheel
    const std::string& sceneName() { return engine.scenes().active().name(); }
    // The key holds the 0-based index, and a missing key reads as 0, so a level never completed
    // counts as not recorded.
    bool levelRecorded(int level) { return engine::Prefs::getInt("Level" + std::to_string(level), 0) == 1; }
};

TEST_F(ClassicResultsTest, CompletionShowsTheVictoryPanelThenPaysFiveHundredOnTheCompletePanel) {
    engine::Prefs::setInt("TotalCash", 1200);
    startLevel(3);
    GameManager& m = manager();
    // Muted beforehand, so that the volume of 1 at the end shows that completion turns the sound
    // back on.
    engine.audio().setMasterVolume(0);
    m.complete();
    EXPECT_TRUE(shown(m.v_panel));
    // 3.95 s and then 0.15 s more bracket a wait of 4 s; the pay and the record come with the
    // complete panel, not with the victory panel.
    stepFor(3.95);
    EXPECT_TRUE(shown(m.v_panel));
    EXPECT_FALSE(shown(m.completepanel));
    EXPECT_EQ(cash(), 1200);
    EXPECT_FALSE(levelRecorded(3));
    stepFor(0.15);
    EXPECT_FALSE(shown(m.v_panel));
    EXPECT_TRUE(shown(m.completepanel));
    EXPECT_EQ(cash(), 1700);
    EXPECT_EQ(m.totalcoins->text, "1700");
    EXPECT_EQ(m.levelcoins->text, "500");
    EXPECT_TRUE(levelRecorded(3));
    EXPECT_FALSE(levelRecorded(4));
    EXPECT_EQ(volume(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// Every completion pays, the same level again included; the record stays 1.
TEST_F(ClassicResultsTest, EachCompletionPaysAgain) {
    for (int play = 1; play <= 2; ++play) {
        startLevel(0);
        manager().complete();
        stepFor(4.1);
        // The stored cash outlives the scene load: 500 after the first play, 1000 after the
        // second.
        EXPECT_EQ(cash(), 500 * play);
        EXPECT_EQ(engine::Prefs::getInt("Level0", 0), 1);
    }
}

TEST_F(ClassicResultsTest, FailShowsTheFailPanelAndSilencesTheGame) {
    startLevel(2);
    GameManager& m = manager();
    m.fail();
    EXPECT_TRUE(shown(m.fail_p));
    EXPECT_EQ(volume(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(levelRecorded(2));
    ASSERT_TRUE(press("failrestartbtn"));
    applyPendingLoads();
    EXPECT_FALSE(shown(manager().fail_p));
}

// The pause panel covers a game that goes on: time keeps running.
TEST_F(ClassicResultsTest, PauseAndResumeSwitchThePanelAndTheSoundButNotTime) {
    startLevel(0);
    GameManager& m = manager();
    ASSERT_TRUE(press("pausebtn"));
    EXPECT_TRUE(shown(m.pause_p));
    EXPECT_EQ(volume(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    const double before = engine.clock().time();
    // stepFor gives up after 200000 frames, so a stopped clock would fail the next check instead
    // of hanging the test.
    stepFor(1);
    EXPECT_GT(engine.clock().time(), before + 0.9);
    ASSERT_TRUE(press("resumebtn"));
    EXPECT_FALSE(shown(m.pause_p));
    EXPECT_EQ(volume(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ClassicResultsTest, RestartReloadsTheSameLevelAtOnce) {
    startLevel(5);
    engine::Ref<GameManager> before(manager());
    ASSERT_TRUE(press("pausebtn"));
    ASSERT_TRUE(press("pauserestartbtn"));
    applyPendingLoads();
    // The reference turns false once its object is destroyed, which proves that the scene was
    // really loaded anew although its name is the same.
    EXPECT_FALSE(before);
    EXPECT_EQ(sceneName(), "GameplayClassic");
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 5);
    stepFrames(1);
    EXPECT_TRUE(shown(manager().levels[5]));
}

TEST_F(ClassicResultsTest, NextCoversTheScreenFourSecondsThenOpensTheNextLevel) {
    startLevel(2);
    GameManager& m = manager();
    m.complete();
    stepFor(4.1);
    ASSERT_TRUE(press("nextbtn"));
    EXPECT_TRUE(shown(m.addloadingpannel));
    // 3.9 s and then 0.2 s bracket the wait of 4 s; the index moves from 2 to 3 only when the wait
    // is over.
    stepFor(3.9);
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 2);
    engine::Ref<GameManager> before(m);
    stepFor(0.2);
    EXPECT_FALSE(before);
    EXPECT_EQ(sceneName(), "GameplayClassic");
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 3);
    stepFrames(1);
    EXPECT_TRUE(shown(manager().levels[3]));
}

// After the last level the level screen opens, at once and with the index
// left alone.
TEST_F(ClassicResultsTest, NextOnTheLastLevelOpensTheLevelScreen) {
    // Index 8 is the last of the nine levels, so there is no index 9 to move on to.
    startLevel(8);
    manager().next();
    applyPendingLoads();
    EXPECT_EQ(sceneName(), "Level");
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 8);
}

TEST_F(ClassicResultsTest, HomeLoadsTheMainMenuWithTimeStopped) {
    startLevel(1);
    engine.audio().setMasterVolume(0);
    ASSERT_TRUE(press("pausebtn"));
    ASSERT_TRUE(press("pausehomebtn"));
    // The stop outlasts the button press; starting a level sets the time scale back to 1.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(volume(), 1);
    applyPendingLoads();
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(ClassicResultsTest, TheHornAndTheSoundSwitches) {
    startLevel(0);
    ASSERT_TRUE(press("hornbtn"));
    EXPECT_EQ(startsOf(4).size(), 1u);
    EXPECT_TRUE(manager().allsounds[4]->isPlaying());
    ASSERT_TRUE(press("soundoffbtn"));
    EXPECT_EQ(volume(), 0);
    ASSERT_TRUE(press("soundonbtn"));
    EXPECT_EQ(volume(), 1);
    ASSERT_TRUE(press("hornbtn"));
    // startsOf counts from the level's load, so the second press adds to the first.
    EXPECT_EQ(startsOf(4).size(), 2u);
}

}  // namespace
