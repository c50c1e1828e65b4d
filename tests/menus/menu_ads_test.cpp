// The menus' placements: when each screen asks for its interstitial and
// banners, and what its rewarded requests do on reward, on failure and with
// rewarded ads switched off.

#include <string>

#include "engine/elided_text.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "menus/menus_fixture.h"
#include "menus/vehicalselection.h"
#include "shell/scene_names.h"

using namespace engine;
using testing_support::MenusFixture;

namespace {

// The extra half second leaves room for what follows the closing before a test looks at the
// result.
constexpr double kAdOnScreen = 2.5;  // the stand-in closes a full-screen ad after 2 s of real time

class MenuAdsTest : public MenusFixture {
  protected:
    // Adds up the lines logged for both corners since the transcript was last cleared. It is a
    // count of showings, not of banners visible at this moment.
    int topBanners() {
        return traced(std::string(engine::elided("banner-top-left")) + " shown") +
               traced(std::string(engine::elided("banner-top-right")) + " shown");
    }
};

TEST_F(MenuAdsTest, EachScreenAsksForItsInterstitialBehindItsLoadingCover) {
    struct Case {
        std::string_view scene;
        double at;  // seconds after the screen starts
    };
    const Case cases[] = {{scenes::kMainMenu, 2}, {scenes::kMode, 2}, {scenes::kDailyReward, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene));
        // Cleared before the scene opens, so each screen's count starts from zero and whatever it
        // asks for from its first frame is included.
        engine.transcript().clear();
        open(c.scene);
        // With a delay of 2 the checks fall at 1.9 and 2.1 s, with 3 at 2.9 and 3.1 s.
        stepSeconds(c.at - 0.1);
        EXPECT_EQ(interstitials(), 0);
        stepSeconds(0.2);
        EXPECT_EQ(interstitials(), 1);
        stepSeconds(kAdOnScreen + 1);  // the screen carries on whatever the ad does
        EXPECT_FALSE(shown("loadingpanel"));
    }
}

TEST_F(MenuAdsTest, TheMainMenuAndTheDailyRewardShowTheTopBannersAtTheirStart) {
    for (std::string_view scene : {scenes::kMainMenu, scenes::kDailyReward}) {
        SCOPED_TRACE(std::string(scene));
        engine.transcript().clear();
        open(scene);
        stepFrames(3);
        // At least two, because a banner may be reported as shown more than once while the screen
        // starts.
        EXPECT_GE(topBanners(), 2);
    }
}

TEST_F(MenuAdsTest, ARoutePickAsksForTheLoadingInterstitialTwoSecondsIn) {
    for (std::string_view scene : {scenes::kLevel, scenes::kLevelDay}) {
        SCOPED_TRACE(std::string(scene));
        open(scene);
        // Cleared after the scene has opened, unlike in the tests above, so that only requests
        // following the pick are counted.
        engine.transcript().clear();
        ASSERT_TRUE(press("Level1"));
        stepSeconds(1.9);
        EXPECT_EQ(interstitials(), 0);
        stepSeconds(0.2);
        EXPECT_EQ(interstitials(), 1);
        stepSeconds(2);
        EXPECT_TRUE(shown("weatherpanel"));
        // Lets the interstitial close before the next scene opens, so it cannot reach into the
        // following round.
        stepSeconds(kAdOnScreen);
    }
}

TEST_F(MenuAdsTest, AWatchedAdOpensTheLevelEarlyForGood) {
    // The key's number runs two ahead of the button's: button 1 opens unlock3, and button 2 opens
    // unlock4 in a later test. The day screen keeps its openings under keys of its own.
    for (auto [scene, key] :
         {std::pair{scenes::kLevel, "unlock3"}, std::pair{scenes::kLevelDay, "dayunlock3"}}) {
        SCOPED_TRACE(std::string(scene));
        open(scene);
        ASSERT_TRUE(find("LevelButton1Ad")->activeSelf());
        ASSERT_TRUE(press("LevelButton1Ad"));
        // The request is counted straight after the press, while the key is checked only once the
        // ad has closed.
        EXPECT_EQ(rewardedAds(), 1);
        stepSeconds(kAdOnScreen);
        EXPECT_EQ(Prefs::getInt(key), 1);
        EXPECT_FALSE(find("LevelButton1Ad")->activeSelf());
        EXPECT_FALSE(shown("internetpanel"));
        engine.transcript().clear();
        // Loading the scene again builds the badge anew, so it can be hidden only because of the
        // saved key.
        open(scene);
        EXPECT_FALSE(find("LevelButton1Ad")->activeSelf()) << "still open next time";
        stepSeconds(1);  // the next rewarded ad loads
    }
}

TEST_F(MenuAdsTest, WithRewardedAdsOffABadgeAsksForNothingAndNothingIsCalledBack) {
    // Set before the scene opens, so the screen starts with rewarded ads already off.
    setFlag("Enable_Rewarded_Ads", "false");
    open(scenes::kLevel);
    // Shown by hand so that the press below has a target, whatever the screen does with the badge
    // while rewarded ads are off.
    childOf("LevelButton1", 0)->show();
    ASSERT_TRUE(press("LevelButton1Ad"));
    // As long as a real ad would take. After it neither outcome has left a trace: no key from a
    // reward and no notice from a failure.
    stepSeconds(kAdOnScreen);
    EXPECT_EQ(rewardedAds(), 0);
    EXPECT_FALSE(Prefs::hasKey("unlock3"));
    EXPECT_FALSE(shown("internetpanel"));
}

TEST_F(MenuAdsTest, TheGarageTrialAndRewardedCoinsFollowTheWatchedAd) {
    open(scenes::kGarage);
    auto garage = SceneManager::findObjectOfType<Vehicalselection>();
    // The fixture puts the selection at index 0, so one step right reaches the vehicle whose
    // ownership key is Vehicle1.
    garage->Right();
    ASSERT_TRUE(press("trailbtn"));
    EXPECT_EQ(rewardedAds(), 1);
    stepSeconds(kAdOnScreen);
    EXPECT_TRUE(find("selectButton")->activeSelf());
    EXPECT_FALSE(find("buyButton")->activeSelf());
    // The trial makes the vehicle selectable without recording it as owned.
    EXPECT_FALSE(Prefs::hasKey("Vehicle1"));
    // Gives the next rewarded ad time to load before it is asked for.
    stepSeconds(1);

    ASSERT_TRUE(press("DoubleCoinsButton"));
    // The transcript was not cleared in between, so this counts the trial's ad and the one for the
    // coins.
    EXPECT_EQ(rewardedAds(), 2);
    stepSeconds(kAdOnScreen + 0.5);
    EXPECT_EQ(balance(), 100);
}

TEST_F(MenuAdsTest, FreeCoinsAskForOneRewardedAd) {
    for (auto [scene, control] : {std::pair{scenes::kMainMenu, "Free250CoinsButton"},
                                  std::pair{scenes::kGarage, "FreeCoinsButton"}}) {
        SCOPED_TRACE(std::string(scene));
        // Without the reset the second screen would end at 500 instead of 250.
        Prefs::setInt("TotalCash", 0);
        engine.transcript().clear();
        open(scene);
        stepSeconds(4.1);  // past the main menu's loading cover
        ASSERT_TRUE(press(control));
        // The ad is asked for two seconds after the press: none at 1.9 s, one at 2.1 s. The four
        // seconds that follow cover the ad's own two and the payment.
        stepSeconds(1.9);
        EXPECT_EQ(rewardedAds(), 0);
        stepSeconds(0.2);
        EXPECT_EQ(rewardedAds(), 1);
        stepSeconds(4);
        EXPECT_EQ(balance(), 250);
    }
}

class MenuAdsUnwatchedTest : public MenusFixture {
  protected:
    // The fixture applies this change and restarts before it boots the ads objects, so each
    // rewarded ad in these tests closes without granting anything.
    MenuAdsUnwatchedTest()
        : MenusFixture([](platform::Settings& s) { s.ads.mediation.rewarded.grantsReward = false; }) {}
};

TEST_F(MenuAdsUnwatchedTest, AnAdLeftEarlyShowsTheNoticeAndGrantsNothingButFreeCoins) {
    open(scenes::kLevel);
    ASSERT_TRUE(press("LevelButton2Ad"));
    stepSeconds(kAdOnScreen);
    EXPECT_FALSE(Prefs::hasKey("unlock4"));
    EXPECT_TRUE(shown("internetpanel"));
    // The level stays closed, so its badge must still be there for another try.
    EXPECT_TRUE(find("LevelButton2Ad")->activeSelf());

    open(scenes::kGarage);
    SceneManager::findObjectOfType<Vehicalselection>()->Right();
    ASSERT_TRUE(press("trailbtn"));
    stepSeconds(kAdOnScreen);
    EXPECT_TRUE(find("internetpaenl")->activeSelf());
    EXPECT_FALSE(find("selectButton")->activeSelf());
    stepSeconds(2);

    // A starting balance other than zero shows that the coins are added to it: 1000 + 250 = 1250.
    Prefs::setInt("TotalCash", 1000);
    ASSERT_TRUE(press("FreeCoinsButton"));
    stepSeconds(6);
    EXPECT_EQ(balance(), 1250) << "free coins are paid whatever the ad does";
}

// The four panel helpers ride on the panels their names point to: the loading
// covers, the settings and their keys page, and the driving screens' pause.
class PanelBannerTest : public MenusFixture {
  protected:
    // Reads the present state of the slot rather than transcript lines, since these tests also
    // need to see the banner go away.
    bool bottomLeftShown() { return mediation()._bannerShowing[2]; }
    // Asks only whether the object has the component, not whether it is visible, so panels that
    // are still closed can be checked too.
    bool carries(std::string_view object, const char* component) {
        auto o = find(object);
        return o && o->componentOfType(component);
    }
};

TEST_F(PanelBannerTest, TheMainMenusCoverAndSettingsShowTheBottomLeftBannerUntilTheLastOfThemCloses) {
    stepSeconds(3);  // the banners of the start-up have loaded
    open(scenes::kMainMenu);
    EXPECT_TRUE(bottomLeftShown()) << "under the loading cover";
    stepSeconds(4.1);
    ASSERT_FALSE(shown("loadingpanel"));
    // The cover was the only one of these panels open, so its closing takes the banner down.
    // Below, the keys page closes over the open settings and the banner has to stay.
    EXPECT_FALSE(bottomLeftShown());
    ASSERT_TRUE(press("SettingsButton"));
    EXPECT_TRUE(bottomLeftShown());
    ASSERT_TRUE(press("KeysButton"));
    ASSERT_TRUE(shown("keysPanel"));
    ASSERT_TRUE(press("KeysClose"));
    EXPECT_TRUE(bottomLeftShown()) << "the settings are still open under their keys page";
    ASSERT_TRUE(press("SettingsClose"));
    EXPECT_FALSE(bottomLeftShown());
}

TEST_F(PanelBannerTest, EveryDrivingScreensPauseAndLoadingCoverCarryTheirHelpers) {
    for (std::string_view scene :
         {scenes::kGameplayOffroad, scenes::kGameplayDay, scenes::kGameplayParking, scenes::kGameplayRace,
          scenes::kGameplayClassic, scenes::kGameplayOffroadMode}) {
        SCOPED_TRACE(std::string(scene));
        open(scene);
        EXPECT_TRUE(carries("pause_p", "Rectangleads"));
        EXPECT_TRUE(carries("addloadingpannel", "AddLoadingscript"));
    }
    for (std::string_view scene :
         {scenes::kLevel, scenes::kLevelDay, scenes::kLevelParking, scenes::kLevelRace,
          scenes::kLevelClassicCity, scenes::kLevelOffroadMode}) {
        SCOPED_TRACE(std::string(scene));
        open(scene);
        EXPECT_TRUE(carries("loading_p", "AddLoadingscript"));
    }
    open(scenes::kMainMenu);
    // The two type names differ only in the case of one letter and are separate components, so the
    // spelling decides which one is looked up.
    EXPECT_TRUE(carries("seting_panel", "Settingads"));
    EXPECT_TRUE(carries("keysPanel", "SettingAds"));
}

}  // namespace
