/*
 * Opens the daily reward screen under a fixed wall clock and checks what it pays, shows and saves.
 * Tests set the saved "LastClaimTime" and "CurrentDay" and the clock before opening the scene,
 * because the screen reads its progress back when it starts. After that they press the claim
 * button or move the clock and step a frame, then compare texts, panels, prefs and the coin
 * balance. "CurrentDay" holds the index of the next reward to claim, from 0 to 6, not the number
 * of the last one paid.
 */
#include "menus/daily_reward.h"

#include <chrono>

#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/wall_clock.h"
#include "menus/menus_fixture.h"
#include "shell/scene_names.h"

using namespace engine;
using namespace std::chrono_literals;
using testing_support::MenusFixture;

namespace {

// Text that does not parse fails the test here, with the text in the message; the default time
// point then lets the test run on without reading an empty optional.
WallClock::TimePoint local(const std::string& text) {
    auto t = WallClock::parseLocal(text);
    EXPECT_TRUE(t) << text;
    return t.value_or(WallClock::TimePoint{});
}

class DailyRewardTest : public MenusFixture {
  protected:
    // Opens the screen and waits until its loading cover has lifted.
    void openScreen() {
        open(scenes::kDailyReward);
        screen = SceneManager::findObjectOfType<DailyReward>();
        ASSERT_TRUE(screen);
        // The cover lifts after four seconds, and the reward panel is hidden until then, so the
        // wait goes a tenth of a second past it.
        stepSeconds(4.1);
    }
    // The fixed clock does not advance with stepped frames: a claim made after the 4.1 s wait is
    // still stamped 10:00:00. The one frame lets the screen notice the new time.
    void at(const std::string& when) {
        engine.wallClock().setFixed(local(when));
        stepFrames(1);
    }
    // claimState and waitingState each name several controls, so a screen that has switched only
    // halfway fails both instead of passing as one of them.
    bool claimState() {
        return shown("claimButton") && shown("claimYourRewardpanel") && !shown("okayButton");
    }
    bool waitingState() { return !shown("claimButton") && shown("okayButton") && shown("timerPanel"); }
    // Fatal assertions need a function that returns void, so openScreen leaves the found screen
    // here instead of returning it.
    Ref<DailyReward> screen;
};

TEST_F(DailyRewardTest, AFreshInstallIsReadyAndTheFirstClaimPaysDayOne) {
    engine.wallClock().setFixed(local("2024-03-10 10:00:00"));
    Prefs::setInt("TotalCash", 40);
    openScreen();
    EXPECT_TRUE(claimState());
    EXPECT_EQ(textOf("totalCoinsText"), "Coins: 40");
    // Child 0 of a day's entry is the marker for the day to claim next; after the claim it moves
    // from day 0 to day 1.
    EXPECT_TRUE(childOf("rewardDays0", 0)->activeSelf()) << "today's marker";
    ASSERT_TRUE(press("claimButton"));
    EXPECT_EQ(balance(), 140);
    EXPECT_EQ(textOf("rewardText"), "You earned 100 coins!");
    EXPECT_TRUE(shown("rewardPanel"));
    EXPECT_EQ(textOf("totalCoinsText"), "Coins: 140");
    EXPECT_EQ(Prefs::getString("LastClaimTime"), "2024-03-10 10:00:00");
    EXPECT_EQ(Prefs::getInt("CurrentDay"), 1);
    EXPECT_TRUE(waitingState());
    EXPECT_FALSE(childOf("rewardDays0", 0)->activeSelf());
    EXPECT_TRUE(childOf("rewardDays1", 0)->activeSelf());
    auto image = find("rewardDays0")->get<Image>();
    // A claimed day is greyed by colour, with 130 of 255 in the red channel, and stays fully
    // opaque.
    EXPECT_FLOAT_EQ(image->color.r, 130.0f / 255.0f);
    EXPECT_FLOAT_EQ(image->color.a, 1);
}

TEST_F(DailyRewardTest, TheCountdownReachesOneSecondAndTheClaimComesBackAtTheFullDay) {
    engine.wallClock().setFixed(local("2024-03-10 10:00:00"));
    openScreen();
    ASSERT_TRUE(press("claimButton"));
    at("2024-03-10 10:00:00");
    EXPECT_EQ(textOf("timerText"), "24:00:00");
    at("2024-03-10 13:04:05");
    // 24:00:00 less the 3:04:05 gone by leaves 20:55:55.
    EXPECT_EQ(textOf("timerText"), "20:55:55");
    at("2024-03-11 09:59:59");
    EXPECT_EQ(textOf("timerText"), "00:00:01");
    EXPECT_TRUE(waitingState());
    // The limit is inclusive: exactly 24 hours after the claim the button is back, one second
    // after the timer showed 00:00:01.
    at("2024-03-11 10:00:00");
    EXPECT_TRUE(claimState());
}

TEST_F(DailyRewardTest, TheCountdownCutsTheTimeLeftToTheSecondInsteadOfRoundingUp) {
    engine.wallClock().setFixed(local("2024-03-10 10:00:00") + 250ms);
    openScreen();
    ASSERT_TRUE(press("claimButton"));
    struct Case {
        std::chrono::milliseconds sinceClaim;
        const char* shows;
    };
    // The claim counts from 10:00:00 because its 250 ms are dropped, while the current time keeps
    // them. At the claim itself 23:59:59.75 is left and shows as 23:59:59; in the last case 1.75 s
    // is left and shows as 00:00:01, where rounding would give 2.
    for (const Case& c :
         {Case{0ms, "23:59:59"}, Case{23h, "00:59:59"}, Case{23h + 59min + 58s, "00:00:01"}}) {
        engine.wallClock().setFixed(local("2024-03-10 10:00:00") + 250ms + c.sinceClaim);
        stepFrames(1);
        EXPECT_EQ(textOf("timerText"), c.shows) << c.sinceClaim.count() << " ms after the claim";
    }
}

TEST_F(DailyRewardTest, AClockSetBackShowsTheWholeHoursLeft) {
    engine.wallClock().setFixed(local("2024-03-10 10:00:00"));
    openScreen();
    ASSERT_TRUE(press("claimButton"));
    // The clock is 1:00:30 before the claim, which adds to the 24 hours. Hours are not carried
    // into days, so three days back reads 72 + 24 = 96.
    at("2024-03-10 08:59:30");
    EXPECT_EQ(textOf("timerText"), "25:00:30");
    at("2024-03-07 10:00:00");
    EXPECT_EQ(textOf("timerText"), "96:00:00");
    EXPECT_TRUE(waitingState());
}

TEST_F(DailyRewardTest, TheSavedClaimIsReadBackAndDaysMissedDoNotResetTheCycle) {
    Prefs::setString("LastClaimTime", "2024-03-10 10:00:00");
    // Day 3 is next, so days 0 to 2 count as claimed and must come up grey from the saved value
    // alone.
    Prefs::setInt("CurrentDay", 3);
    engine.wallClock().setFixed(local("2024-03-10 22:00:00"));
    openScreen();
    EXPECT_TRUE(waitingState());
    EXPECT_EQ(textOf("timerText"), "12:00:00");
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(find("rewardDays" + std::to_string(i))->get<Image>()->color.g, 130.0f / 255);
    EXPECT_TRUE(childOf("rewardDays3", 0)->activeSelf());

    at("2024-03-20 07:00:00");  // ten days late
    EXPECT_TRUE(claimState());
    // Ten days late still pays a single reward, the 400 coins of day 3, and moves on to day 4.
    ASSERT_TRUE(press("claimButton"));
    EXPECT_EQ(balance(), 400) << "only the next day of the cycle";
    EXPECT_EQ(Prefs::getInt("CurrentDay"), 4);
}

TEST_F(DailyRewardTest, AfterTheLastDayTheCycleStartsAgainWithNoDayGreyed) {
    Prefs::setInt("CurrentDay", 6);
    engine.wallClock().setFixed(local("2024-03-10 10:00:00"));
    openScreen();
    // Taken before the claim, as the colour an unclaimed day should have; each of the seven days
    // is compared with it once the cycle has wrapped.
    const Color laidOut = find("rewardDays6")->get<Image>()->color;
    ASSERT_TRUE(press("claimButton"));
    EXPECT_EQ(balance(), 1000);
    EXPECT_EQ(Prefs::getInt("CurrentDay"), 0);
    for (int i = 0; i < 7; ++i) {
        auto image = find("rewardDays" + std::to_string(i))->get<Image>();
        EXPECT_FLOAT_EQ(image->color.r, laidOut.r) << i;
    }
    EXPECT_TRUE(childOf("rewardDays0", 0)->activeSelf());
    EXPECT_FALSE(childOf("rewardDays6", 0)->activeSelf());
}

TEST_F(DailyRewardTest, GoingToTheBackgroundWritesTheClaimTimeBackAndFlushes) {
    engine.wallClock().setFixed(local("2024-03-10 10:00:00"));
    openScreen();
    const int flushesBefore = engine.store().flushRequests();
    engine.setPaused(true);
    // With no claim made, the screen holds the earliest time, and pausing writes that out as year
    // 1.
    EXPECT_EQ(Prefs::getString("LastClaimTime"), "0001-01-01 00:00:00") << "nothing claimed yet";
    EXPECT_EQ(engine.store().flushRequests(), flushesBefore + 1);
    engine.setPaused(false);
    ASSERT_TRUE(press("claimButton"));
    // Overwriting the key shows that the pause writes the screen's own claim time, not that an
    // earlier write merely survived.
    Prefs::setString("LastClaimTime", "something else");
    const int flushes = engine.store().flushRequests();
    engine.setPaused(true);
    EXPECT_EQ(Prefs::getString("LastClaimTime"), "2024-03-10 10:00:00");
    EXPECT_EQ(engine.store().flushRequests(), flushes + 1);
}

TEST_F(DailyRewardTest, TheEarliestTimeWrittenBeforeAFirstClaimReadsBackAsReady) {
    Prefs::setString("LastClaimTime", "0001-01-01 00:00:00");
    engine.wallClock().setFixed(local("2024-03-10 10:00:00"));
    openScreen();
    EXPECT_TRUE(claimState());
    // Year 1 has to parse as a normal date; being ready because of a parse failure would leave
    // this message in the log.
    EXPECT_FALSE(log.contains("is not a local date and time"));
}

TEST_F(DailyRewardTest, DamagedProgressIsLoggedAndTheScreenCarriesOn) {
    Prefs::setString("LastClaimTime", "yesterday-ish");
    // Valid days are 0 to 6. The two damaged values are handled apart: the bad time makes the
    // reward ready, the bad day falls back to 0, so the claim pays 100.
    Prefs::setInt("CurrentDay", 12);
    openScreen();
    EXPECT_TRUE(
        log.contains("DailyReward: the saved \"LastClaimTime\" (\"yesterday-ish\") is not a local date and "
                     "time; the reward is ready"));
    EXPECT_TRUE(
        log.contains("DailyReward: the saved \"CurrentDay\" (12) is not one of the 7 reward days; the cycle "
                     "starts again at day 0"));
    EXPECT_TRUE(claimState());
    ASSERT_TRUE(press("claimButton"));
    EXPECT_EQ(balance(), 100);
}

TEST_F(DailyRewardTest, TheLoadingCoverLiftsAfterFourSecondsAndTheVolumeIsFull) {
    // Muted first, so a volume of 1 can only come from opening the scene. The test skips
    // openScreen because that would wait the cover out.
    engine.audio().setMasterVolume(0);
    open(scenes::kDailyReward);
    EXPECT_EQ(masterVolume(), 1);
    EXPECT_TRUE(shown("loadingpanel"));
    EXPECT_FALSE(shown("dailyrewardpanel"));
    stepSeconds(3.9);
    EXPECT_TRUE(shown("loadingpanel"));
    stepSeconds(0.2);
    EXPECT_FALSE(shown("loadingpanel"));
    EXPECT_TRUE(shown("dailyrewardpanel"));
    ASSERT_TRUE(press("CloseButton"));
    EXPECT_FALSE(shown("DailyrewardMainPanel"));
    ASSERT_TRUE(press("Continue"));
    EXPECT_EQ(sceneName(), scenes::kMainMenu);
}

}  // namespace
