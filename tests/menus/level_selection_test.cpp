/*
 * Checks the five level screens: which entries are open, how a level is opened early, and how a
 * pick leads to its driving scene. Prefs decide an entry's state, so tests write the keys, and
 * where needed the ad flag, before opening the scene. A finished-level key opens the entry with
 * the same number, while an early-opening key such as "unlock4" belongs to the entry numbered two
 * lower. Picks leave the level in the screen's static LevelNo and then wait behind a cover or
 * loading bar, so timed tests check just before and just after each delay.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "menus/level_screens.h"
#include "menus/menus_fixture.h"
#include "shell/scene_names.h"

using namespace engine;
using testing_support::MenusFixture;

namespace {

// Entries leave out the first level, which has its own "Level1" button. Entry j therefore starts
// the level with LevelNo j + 1 and is addressed as level j + 2 by the early-opening operations:
// entry 2 gives LevelNo 3 and answers to "Level4".
std::string entry(int j) {
    return "LevelButton" + std::to_string(j);
}

class LevelSelectionTest : public MenusFixture {
  protected:
    // A badge the entry does not have counts as not shown, so false covers both a hidden and an
    // absent one.
    bool badgeShown(int j, int child) {
        auto badge = childOf(entry(j), child);
        return badge && badge->activeSelf();
    }
};

TEST_F(LevelSelectionTest, AFinishedLevelOpensTheButtonOfTheNextOne) {
    struct Case {
        std::string_view scene;
        const char* key;
        int entry;
        bool adBadges;  // levels not yet reached take the ad badge
    };
    const Case cases[] = {{scenes::kLevel, "Leveloffroad0", 0, true},
                          {scenes::kLevelDay, "LevelDay8", 8, true},
                          {scenes::kLevelParking, "LevelParking2", 2, false},
                          {scenes::kLevelRace, "LevelRacing4", 4, false},
                          {scenes::kOlderLevelScene, "Level1", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene));
        Prefs::setInt(c.key, 1);
        open(c.scene);
        EXPECT_TRUE(interactable(entry(c.entry)));
        EXPECT_FALSE(badgeShown(c.entry, 0));
        if (c.adBadges) {
            // Picks an entry other than the opened one: entry 1 when the case opens entry 0,
            // otherwise entry 0. With "LevelDay8" alone set, entry 0 is still unreached, so keys
            // are looked at one by one and a later level does not open the earlier ones.
            EXPECT_TRUE(interactable(entry(0 == c.entry ? 1 : 0)));
            EXPECT_TRUE(badgeShown(0 == c.entry ? 1 : 0, 0));
            EXPECT_FALSE(badgeShown(0 == c.entry ? 1 : 0, 1));
        } else {
            EXPECT_FALSE(interactable(entry(c.entry + 1))) << "the level after stays as laid out";
            // These screens keep their lock badge on an unreached level and leave it disabled,
            // while the ad screens above make it pressable.
            EXPECT_TRUE(badgeShown(c.entry + 1, 0));
        }
        Prefs::deleteKey(c.key);
    }
    EXPECT_EQ(errorCount(), 0) << errors();
}

TEST_F(LevelSelectionTest, WithRewardedAdsOffLockedRouteLevelsStayAsLaidOut) {
    setFlag("Enable_Rewarded_Ads", "false");
    // Only the offroad route screen uses this key. The day screen has keys of its own, so none of
    // its four entries may open.
    Prefs::setInt("Leveloffroad1", 1);
    for (std::string_view scene : {scenes::kLevel, scenes::kLevelDay}) {
        SCOPED_TRACE(std::string(scene));
        open(scene);
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(interactable(entry(j)), scene == scenes::kLevel && j == 1) << j;
            EXPECT_FALSE(badgeShown(j, 0)) << j;
        }
    }
}

TEST_F(LevelSelectionTest, ALevelBothFinishedAndOpenedEarlyShowsNeitherBadge) {
    Prefs::setInt("Leveloffroad2", 1);
    // "unlock4" belongs to entry 2, the same entry the finished level above opens, so both reasons
    // meet on one button.
    Prefs::setInt("unlock4", 1);
    open(scenes::kLevel);
    EXPECT_TRUE(interactable(entry(2)));
    EXPECT_FALSE(badgeShown(2, 0));
    EXPECT_FALSE(badgeShown(2, 1));
    EXPECT_TRUE(badgeShown(3, 0)) << "the next level still offers its ad";
}

TEST_F(LevelSelectionTest, ALevelOpenedEarlyLosesItsFirstBadgeOnBothRouteScreens) {
    // Entry 3, two below the number in the key. Entry 2 is checked beside it as the one that must
    // keep its badge.
    Prefs::setInt("unlock5", 1);
    open(scenes::kOlderLevelScene);
    EXPECT_FALSE(badgeShown(3, 0));
    EXPECT_TRUE(badgeShown(2, 0));
    EXPECT_TRUE(interactable(entry(3))) << "a level opened early is playable without its badge";
    EXPECT_FALSE(interactable(entry(2)));

    // The route screen lays its ad badges out hidden: show one before the screen starts.
    ASSERT_TRUE(engine.scenes().loadNow(scenes::kLevel));
    childOf(entry(3), 0)->show();
    childOf(entry(2), 0)->show();
    // The first frame lets the screen start, and that must hide the badge of the opened entry
    // only. Showing both by hand is what makes the difference visible.
    stepFrames(1);
    EXPECT_FALSE(badgeShown(3, 0));
    EXPECT_TRUE(badgeShown(2, 0));
}

TEST_F(LevelSelectionTest, ALevelOpenedEarlyStaysPlayableOnceRewardedAdsAreSwitchedOff) {
    setFlag("Enable_Rewarded_Ads", "false");
    // Each screen has its own key prefix, and the number 4 means entry 2 in all three.
    const std::pair<std::string_view, const char*> cases[] = {{scenes::kLevel, "unlock4"},
                                                              {scenes::kLevelDay, "dayunlock4"},
                                                              {scenes::kLevelParking, "parkunlock4"}};
    for (const auto& [scene, key] : cases) {
        SCOPED_TRACE(std::string(scene));
        Prefs::setInt(key, 1);
        open(scene);
        EXPECT_TRUE(interactable(entry(2)));
        EXPECT_FALSE(badgeShown(2, 0));
        EXPECT_FALSE(interactable(entry(3))) << "the next level stays locked";
        // Removed so that the next screen starts with none of its levels opened early.
        Prefs::deleteKey(key);
    }
}

TEST_F(LevelSelectionTest, AnUnlockKeyPastTheListIsLoggedAndSkipped) {
    // 9 - 2 = 7, past the last valid element, 4, of the five-entry list.
    Prefs::setInt("unlock9", 1);
    open(scenes::kLevel);
    EXPECT_TRUE(log.contains(
        "LevelSelectionoffroad.LevelButton: element 7 is out of range (the list has 5 elements)"))
        << errors();
    // One error in all: the bad key is skipped and causes no further ones while the screen starts.
    EXPECT_EQ(errorCount(), 1);
}

TEST_F(LevelSelectionTest, EveryScreenStartsAtFullSpeedAwakeAndShowsTheBalance) {
    const std::pair<std::string_view, bool> cases[] = {{scenes::kLevel, true},
                                                       {scenes::kLevelDay, true},
                                                       {scenes::kLevelParking, false},
                                                       {scenes::kLevelRace, false},
                                                       {scenes::kOlderLevelScene, false}};
    Prefs::setInt("TotalCash", 777);
    for (const auto& [scene, music] : cases) {
        SCOPED_TRACE(std::string(scene));
        // All three settings are put to other values on each pass, so the expected ones can only
        // come from opening this scene.
        Time::setTimeScale(0.25f);
        engine.render().targetFrameRate = 30;
        engine.render().sleepTimeout = RenderSettings::kSystemSetting;
        open(scene);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(engine.render().targetFrameRate, 0);
        EXPECT_EQ(engine.render().sleepTimeout, RenderSettings::kNeverSleep);
        EXPECT_EQ(textOf("totalcoins"), "777");
        if (music) {
            EXPECT_TRUE(playing("levelsound"));
        }
    }
}

TEST_F(LevelSelectionTest, TheLoadingBarShowsProgressAgainstNinetyPercent) {
    // The fill is progress divided by 0.9 and held between 0 and 1: 0.45 gives 0.5, 0.9 gives 1,
    // and 1 would give 1.11 without the upper limit.
    const std::pair<float, float> cases[] = {{0, 0}, {0.45f, 0.5f}, {0.9f, 1}, {1, 1}, {-0.1f, 0}};
    for (const auto& [progress, fill] : cases)
        EXPECT_FLOAT_EQ(LevelSelectionScreen::progressFill(progress), fill) << progress;
}

TEST_F(LevelSelectionTest, ARoutePickBringsTheWeatherPanelThenTheDrivingSceneLoadsBehindTheBar) {
    open(scenes::kLevel);
    ASSERT_TRUE(press("Level1"));
    // The "Level1" button is the first level, and LevelNo counts from 0.
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 0);
    EXPECT_TRUE(shown("start_loading_p"));
    // 3.9 s and then 0.2 s more bracket the four seconds before the weather panel replaces the
    // cover.
    stepSeconds(3.9);
    EXPECT_FALSE(shown("weatherpanel"));
    stepSeconds(0.2);
    EXPECT_FALSE(shown("start_loading_p"));
    EXPECT_TRUE(shown("weatherpanel"));

    ASSERT_TRUE(press("NightButton"));
    EXPECT_EQ(Prefs::getString("Weather"), "night");
    EXPECT_TRUE(shown("loading_p"));
    std::vector<float> fills;
    // Samples the bar once per frame until the driving scene takes over; the limit of 30 frames
    // ends the loop if it never does.
    for (int frame = 0; frame < 30 && sceneName() == scenes::kLevel; ++frame) {
        fills.push_back(find("fillImage")->get<Image>()->fillAmount);
        stepFrames(1);
    }
    EXPECT_EQ(sceneName(), scenes::kGameplayOffroad);
    // Has to come before the reads below: a shorter list would make fills[7] go past its end.
    ASSERT_GE(fills.size(), 12u);
    // The bar may stand still between frames but must not run backwards.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_NEAR(fills[7], 0.5f, 1e-5f) << "the frame that saw progress 0.45";
    EXPECT_FLOAT_EQ(fills.back(), 1);
}

TEST_F(LevelSelectionTest, ADayPickShowsTheCoverFromItsRoutineAndLoadsTheDayScene) {
    // Finishing day level 2 opens entry 2, which the press below needs; that entry starts the
    // level with LevelNo 3.
    Prefs::setInt("LevelDay2", 1);
    open(scenes::kLevelDay);
    ASSERT_TRUE(press(entry(2)));
    EXPECT_EQ(LevelSelectionDay::LevelNo, 3);
    EXPECT_TRUE(shown("start_loading_p"));
    stepSeconds(4.1);
    ASSERT_TRUE(press("RainButton"));
    EXPECT_EQ(Prefs::getString("Weather"), "rain");
    stepSeconds(1);
    EXPECT_EQ(sceneName(), scenes::kGameplayDay);
}

TEST_F(LevelSelectionTest, ParkingAndRacePicksSetTheVolumeAndDriveAfterTheirDelays) {
    struct Case {
        std::string_view scene;
        float volume;
        double delay;
        std::string_view driving;
        // Each screen has its own static LevelNo, so the table points at the one to read after the
        // pick.
        int* levelNo;
    };
    const Case cases[] = {
        {scenes::kLevelParking, 1, 4, scenes::kGameplayParking, &LevelSelectionParking::LevelNo},
        {scenes::kLevelRace, 0, 4.1, scenes::kGameplayRace, &LevelSelectionRacing::LevelNo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene));
        // Starts from the opposite volume, so the value checked after the pick must have been set
        // by the screen.
        engine.audio().setMasterVolume(c.volume == 1 ? 0.f : 1.f);
        open(c.scene);
        ASSERT_TRUE(press("Level1"));
        EXPECT_EQ(*c.levelNo, 0);
        EXPECT_TRUE(shown("loading_p"));
        EXPECT_EQ(masterVolume(), c.volume);
        // Stops a tenth of a second before the delay ends and then goes a tenth past it, so a
        // scene change that is too early or too late fails.
        stepSeconds(c.delay - 0.1);
        EXPECT_EQ(sceneName(), c.scene);
        stepSeconds(0.2);
        EXPECT_EQ(sceneName(), c.driving);
    }
}

TEST_F(LevelSelectionTest, TheOlderRouteScreenCoversItsStartAndDrivesFourSecondsAfterTheWeather) {
    Prefs::setInt("Level0", 1);
    open(scenes::kOlderLevelScene);
    EXPECT_TRUE(shown("loading_p"));
    // This screen has a cover of its own on opening, and the entry is pressed only once that has
    // gone.
    stepSeconds(4.1);
    EXPECT_FALSE(shown("loading_p"));
    ASSERT_TRUE(press(entry(0)));
    EXPECT_EQ(LevelSelection::LevelNo, 1);
    // No time is stepped after the press: here the weather comes straight after the pick, and the
    // four-second wait follows the weather choice.
    EXPECT_TRUE(shown("weatherpanel")) << "at once";
    ASSERT_TRUE(press("DayButton"));
    EXPECT_EQ(Prefs::getString("Weather"), "day");
    EXPECT_TRUE(shown("loading_p"));
    stepSeconds(3.9);
    EXPECT_EQ(sceneName(), scenes::kOlderLevelScene);
    stepSeconds(0.2);
    EXPECT_EQ(sceneName(), scenes::kGameplayOffroad);
}

TEST_F(LevelSelectionTest, NextSceneCancelsItsDelayedCallAndDrivesAtOnce) {
    open(scenes::kLevelParking);
    ASSERT_TRUE(press("Level1"));
    auto screen = SceneManager::findObjectOfType<LevelSelectionParking>();
    ASSERT_TRUE(screen);
    // The pick has queued Next_Scene for later. Calling it by hand while that is pending must
    // change the scene without any time being stepped.
    EXPECT_TRUE(screen->isInvoking("Next_Scene"));
    ASSERT_TRUE(call("LevelSelectionParking", "Next_Scene"));
    EXPECT_EQ(sceneName(), scenes::kGameplayParking);
}

TEST_F(LevelSelectionTest, OpeningALevelEarlyOfflineShowsTheNoticeAndWritesNothing) {
    const std::pair<std::string_view, const char*> cases[] = {{scenes::kLevel, "unlock4"},
                                                              {scenes::kLevelDay, "dayunlock4"},
                                                              {scenes::kLevelParking, "parkunlock4"},
                                                              {scenes::kOlderLevelScene, "unlock4"}};
    engine.device().overrideReachability(Reachability::NotReachable);
    for (const auto& [scene, key] : cases) {
        SCOPED_TRACE(std::string(scene));
        open(scene);
        // Looked up by the base class, so one loop serves every screen type. The pointer is used
        // only while this scene is loaded and is fetched again on the next pass.
        LevelSelectionScreen* screen = SceneManager::findObjectOfType<LevelSelectionScreen>().get();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->callOperation("Level4"));
        EXPECT_TRUE(shown("internetpanel"));
        // 1.4 s and then 0.2 s more bracket the second and a half the notice stays up.
        stepSeconds(1.4);
        EXPECT_TRUE(shown("internetpanel"));
        stepSeconds(0.2);
        EXPECT_FALSE(shown("internetpanel"));
        EXPECT_FALSE(Prefs::hasKey(key));

        // An open level asks nothing.
        Prefs::setInt(key, 1);
        ASSERT_TRUE(screen->callOperation("Level4"));
        EXPECT_FALSE(shown("internetpanel"));
        // The first and last cases share "unlock4", so a key left behind would make the older
        // screen treat the level as open.
        Prefs::deleteKey(key);
    }
}

TEST_F(LevelSelectionTest, AClaimOpensTheLevelForGoodAndAFailedAdShowsTheNotice) {
    const std::pair<std::string_view, const char*> cases[] = {{scenes::kLevel, "unlock6"},
                                                              {scenes::kLevelDay, "dayunlock6"},
                                                              {scenes::kLevelParking, "parkunlock6"}};
    for (const auto& [scene, key] : cases) {
        SCOPED_TRACE(std::string(scene));
        open(scene);
        LevelSelectionScreen* screen = SceneManager::findObjectOfType<LevelSelectionScreen>().get();
        ASSERT_TRUE(screen);
        // The badge may be laid out hidden, so it is shown first; otherwise its absence after the
        // claim would prove nothing. Level 6 is entry 4.
        childOf(entry(4), 0)->show();
        ASSERT_TRUE(screen->callOperation("claim6"));
        EXPECT_EQ(Prefs::getInt(key), 1);
        EXPECT_FALSE(badgeShown(4, 0));
        EXPECT_TRUE(interactable(entry(4)));
        // The path taken when an ad fails: it only brings up the notice, after the claim above has
        // already opened the level.
        ASSERT_TRUE(screen->callOperation("notclaim"));
        EXPECT_TRUE(shown("internetpanel"));
        Prefs::deleteKey(key);
    }
}

TEST_F(LevelSelectionTest, ParkingAndOlderScreensStartNoAdWhenOnline) {
    for (std::string_view scene : {scenes::kLevelParking, scenes::kOlderLevelScene}) {
        open(scene);
        ASSERT_TRUE(press(entry(2) + "Lock")) << "the lock badge asks for level 4";
        // The notice belongs to being offline, so with a network the request passes without one
        // and without an error.
        EXPECT_FALSE(shown("internetpanel"));
        EXPECT_EQ(errorCount(), 0) << errors();
    }
}

TEST_F(LevelSelectionTest, TheRaceScreenHasNoEarlyOpening) {
    open(scenes::kLevelRace);
    auto screen = SceneManager::findObjectOfType<LevelSelectionRacing>();
    ASSERT_TRUE(screen);
    // Operations are found by name at run time, so a name the race screen does not register gives
    // an empty result here, not a compile error.
    EXPECT_FALSE(screen->type()->findOperation("Level2"));
    EXPECT_FALSE(screen->type()->findOperation("claim2"));
    EXPECT_FALSE(screen->type()->findOperation("Dayweather"));
}

TEST_F(LevelSelectionTest, BackLeadsToTheModeScreenFromEveryLevelScreen) {
    for (std::string_view scene : {scenes::kLevel, scenes::kLevelDay, scenes::kLevelParking,
                                   scenes::kLevelRace, scenes::kOlderLevelScene}) {
        open(scene);
        // The older route screen is covered for its first four seconds; the same wait is used for
        // every screen so that one loop can press Back on all five.
        stepSeconds(4.1);
        ASSERT_TRUE(press("BackButton")) << scene;
        EXPECT_EQ(sceneName(), scenes::kMode) << scene;
    }
}

}  // namespace
