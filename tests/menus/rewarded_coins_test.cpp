// Coins a rewarded ad or a gift grants are the player's from the moment they are granted, whatever
// becomes of the screen that asked: the half-second wait is only for the panel that shows them.

#include <string>

#include "engine/time.h"
#include "menus/menus_fixture.h"
#include "shell/scene_names.h"

using namespace engine;
using testing_support::MenusFixture;

namespace {

constexpr double kAdOnScreen = 2.5;  // the stand-in closes a full-screen ad after 2 s of real time

using RewardedCoinsTest = MenusFixture;

TEST_F(RewardedCoinsTest, TheCoinsOutliveTheScreenThatAskedForThem) {
    enum class Then { LeaveTheScreen, StopGameTime };
    struct Case {
        const char* name;
        std::string_view scene;
        const char* control;  // pressed on that screen; null: the menu's gift operation
        double asked;         // seconds after the press until the ad is asked for
        Then then;            // what comes before the coins used to
        int coins;
    };
    const Case cases[] = {
        {"the gift, leaving the menu within half a second", scenes::kMainMenu, nullptr, 0.1,
         Then::LeaveTheScreen, 100},
        {"the garage's ad, leaving the garage while it shows", scenes::kGarage, "DoubleCoinsButton", 0.1,
         Then::LeaveTheScreen, 100},
        // The no-internet panel stops game time this way while it is up.
        {"the garage's ad, game time stopped while it shows", scenes::kGarage, "DoubleCoinsButton", 0.1,
         Then::StopGameTime, 100},
        {"the free coins, leaving the menu as their ad is asked for", scenes::kMainMenu, "Free250CoinsButton",
         2.02, Then::LeaveTheScreen, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::setInt("TotalCash", 0);
        Time::setTimeScale(1);
        open(c.scene);
        stepSeconds(4.1);  // past the main menu's loading cover
        if (c.control) {
            ASSERT_TRUE(press(c.control));
        } else {
            ASSERT_TRUE(call("MainMenu", "claim"));
        }
        stepSeconds(c.asked);
        if (c.then == Then::LeaveTheScreen) open(scenes::kMode);
        if (c.then == Then::StopGameTime) Time::setTimeScale(0);
        stepSeconds(kAdOnScreen + 1);
        EXPECT_EQ(balance(), c.coins);
        Time::setTimeScale(1);
        stepSeconds(3);
        EXPECT_EQ(balance(), c.coins) << "paid once";
    }
}

TEST_F(RewardedCoinsTest, TheGarageShowsTheWatchedAdsCoinsHalfASecondAfterTheyArePaid) {
    open(scenes::kGarage);
    ASSERT_TRUE(press("DoubleCoinsButton"));
    // The stand-in grants the reward as its ad closes, after 2 s.
    double waited = 0;
    while (balance() == 0 && waited < kAdOnScreen) {
        stepFrames(1);
        waited += 1.0 / 60;
    }
    ASSERT_EQ(balance(), 100);
    EXPECT_FALSE(find("rewardpanel")->activeSelf());
    stepSeconds(0.45);
    EXPECT_FALSE(find("rewardpanel")->activeSelf());
    stepSeconds(0.1);
    EXPECT_TRUE(find("rewardpanel")->activeSelf());
    stepSeconds(2);
    EXPECT_FALSE(find("rewardpanel")->activeSelf());
    EXPECT_EQ(balance(), 100);
}

}  // namespace

namespace {

TEST_F(RewardedCoinsTest, AnEarlyOpeningTheAdGrantsHoldsWhenItsScreenIsGoneByThen) {
    open(scenes::kLevel);
    ASSERT_TRUE(press("LevelButton1Ad"));
    open(scenes::kMode);  // left while the ad shows
    stepSeconds(kAdOnScreen + 1);
    EXPECT_EQ(Prefs::getInt("unlock3"), 1);
}

}  // namespace
