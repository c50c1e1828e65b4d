// The ads a day city level asks for: each way out asks its own placement at
// its fixed time, the in-level interstitial loop, the weather buttons' simple
// interstitial and the skip's rewarded ad. The ads objects outlive the scene,
// as they do after the game's start-up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "menus/selection.h"
#include "modes/common/level_ads_fixture.h"
#include "modes/day/game_manager2.h"
#include "shell/scene_names.h"

using namespace engine;
using testing_support::LevelAdsFixture;

namespace {

// Level number and vehicle index are statics that outlive a test, so the destructor puts both back
// to 0; otherwise the next test in the process would inherit them.
class DayAdsTest : public LevelAdsFixture {
  protected:
    ~DayAdsTest() override {
        LevelSelectionDay::LevelNo = 0;
        Vehicalselection::_index = 0;
    }

    // The level number is set before the load so that the scene starts on it. A failed ASSERT here
    // only leaves this helper; the calling test runs on.
    void startLevel(int level) {
        LevelSelectionDay::LevelNo = level;
        ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayDay));
        stepFrames(1);
    }
    // Looked up anew on each call, because a scene load brings a new controller and a reference
    // kept across it would belong to the old scene.
    GameManager2& level() { return *SceneManager::findObjectOfType<GameManager2>(true); }
};

struct AdPath {
    const char* name;
    std::function<void(GameManager2&)> start;
    const char* flag;  // the placement's own flag; nullptr for the simple interstitial
    // Seconds from the call to the request; 0 means it is expected within one frame.
    double askedAfter;
};

TEST_F(DayAdsTest, EachWayOutAsksItsOwnPlacementAtItsTimeAndNoOther) {
    const AdPath paths[] = {
        {"complete", [](GameManager2& c) { c.complete(); }, "level_complete_inter", 2},
        {"fail", [](GameManager2& c) { c.fail(); }, "level_fail_inter", 0},
        {"resume", [](GameManager2& c) { c.resume(); }, "level_pause_inter", 2},
        {"restart", [](GameManager2& c) { c.restart(); }, "level_restart_inter", 2},
        {"next", [](GameManager2& c) { c.next(); }, "level_next_inter", 2},
        {"daysky", [](GameManager2& c) { c.daysky(); }, nullptr, 0},
        {"Eveningsky", [](GameManager2& c) { c.Eveningsky(); }, nullptr, 0},
        {"badalsky", [](GameManager2& c) { c.badalsky(); }, nullptr, 0},
    };
    for (const AdPath& p : paths) {
        SCOPED_TRACE(p.name);
        if (p.flag) {
            // The other placements on, the path's own off: nothing.
            for (const char* f : kLevelFlags) setFlag(f, std::string(f) == p.flag ? "false" : "true");
            startLevel(1);
            const int before = interstitials();
            p.start(level());
            // By 4.5 s a request due at 2 s would have been made, so an unchanged count shows that
            // the other five flags don't trigger this path.
            stepSeconds(4.5);
            EXPECT_EQ(interstitials(), before) << "the path asks its own placement only";
            stepSeconds(3);
        }
        // For the weather buttons the flag is null, which turns all six level flags off; their
        // interstitial has to come all the same.
        onlyFlag(p.flag);
        startLevel(1);
        const int before = interstitials();
        p.start(level());
        if (p.askedAfter > 0) {
            // A 2 s delay is bracketed: no request at 1.9 s, exactly one at 2.1 s.
            stepSeconds(p.askedAfter - 0.1);
            EXPECT_EQ(interstitials(), before);
            stepSeconds(0.2);
        } else {
            stepFrames(1);
        }
        EXPECT_EQ(interstitials(), before + 1);
        watchToTheEnd();
        stepSeconds(1);
    }
}

TEST_F(DayAdsTest, NextOnTheLastLevelLeavesWithoutAnAd) {
    // With the level flags on, a missing ad can't be put down to a placement being switched off.
    for (const char* f : kLevelFlags) setFlag(f, "true");
    setFlag("mode_inter", "false");  // the mode screen asks its own when it opens
    startLevel(9);
    const int before = interstitials();
    level().next();
    applyPendingLoads();
    EXPECT_EQ(engine.scenes().active().name(), "Mode");
    stepSeconds(5);
    EXPECT_EQ(interstitials(), before);
}

TEST_F(DayAdsTest, TheEngineButtonStartsOneInterstitialEverySeventyThreeSeconds) {
    onlyFlag("gameplay_inter");
    startLevel(1);
    stepSeconds(9.2);  // the intro
    GameManager2& c = level();
    ASSERT_TRUE(press("enginebtn"));
    EXPECT_FALSE(press("enginebtn")) << "the button works once";
    const int before = interstitials();
    // A round is 70 s of waiting and a 3 s countdown: hidden at 69.9 s, shown at 70.1 s, still
    // shown at 72.9 s, and the ad is asked for by 73.1 s.
    stepSeconds(69.9);
    EXPECT_FALSE(shown(c.addcount));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(c.addcount));
    stepSeconds(2.8);
    EXPECT_TRUE(shown(c.addcount));
    EXPECT_EQ(interstitials(), before);
    stepSeconds(0.2);
    EXPECT_FALSE(shown(c.addcount));
    EXPECT_EQ(interstitials(), before + 1);
    watchToTheEnd();
    stepSeconds(70);
    EXPECT_EQ(interstitials(), before + 2) << "one ad every 73 s";
    // The drop-off ends the loop and hides a countdown on the screen.
    stepSeconds(71);
    // The loop is now inside its third countdown, which the drop-off has to cut short.
    ASSERT_TRUE(shown(c.addcount));
    c.dooropenfun();
    EXPECT_FALSE(shown(c.addcount));
    // 9 s outlasts what was left of the 3 s countdown, yet ends before the 10 s at which a
    // drop-off completes the level.
    stepSeconds(9);
    EXPECT_EQ(interstitials(), before + 2);
}

TEST_F(DayAdsTest, TheLoopNeedsItsFlagAndTheNetwork) {
    // Each pass takes away one of the two conditions and keeps the other, so neither alone can
    // start the loop.
    for (bool flagOff : {true, false}) {
        SCOPED_TRACE(flagOff ? "flag off" : "offline");
        onlyFlag(flagOff ? nullptr : "gameplay_inter");
        engine.device().overrideReachability(flagOff ? Reachability::ViaLocalAreaNetwork
                                                     : Reachability::NotReachable);
        startLevel(1);
        stepSeconds(9.2);
        const int before = interstitials();
        ASSERT_TRUE(press("enginebtn"));
        bool countdownSeen = false;
        // 4800 frames are 80 s at 60 frames a second, longer than a 73 s round. Looking after each
        // frame catches even a brief countdown.
        for (int i = 0; i < 80 * 60; ++i) {
            stepFrames(1);
            countdownSeen = countdownSeen || shown(level().addcount);
        }
        EXPECT_FALSE(countdownSeen);
        EXPECT_EQ(interstitials(), before);
    }
}

// The round already waiting when the network goes still counts down; no
// round follows it.
TEST_F(DayAdsTest, TheLoopStopsReschedulingWhenTheNetworkGoes) {
    onlyFlag("gameplay_inter");
    startLevel(1);
    stepSeconds(9.2);
    ASSERT_TRUE(press("enginebtn"));
    const int before = interstitials();
    stepSeconds(73.2);
    EXPECT_EQ(interstitials(), before + 1);
    // The first ad has been asked for, so the second round is already waiting when the network
    // goes.
    engine.device().overrideReachability(Reachability::NotReachable);
    auto countdownWithin = [&](double seconds) {
        bool seen = false;
        for (int i = 0; i < seconds * 60; ++i) {
            stepFrames(1);
            seen = seen || shown(level().addcount);
        }
        return seen;
    };
    // 76 s spans the waiting round, whose countdown starts 70 s in; the following 80 s would hold
    // another countdown if one had been scheduled.
    EXPECT_TRUE(countdownWithin(76));
    EXPECT_FALSE(countdownWithin(80));
}

TEST_F(DayAdsTest, TheSkipAsksForARewardedAdAndGoesOnWhateverItDoes) {
    for (const char* rewarded : {"true", "false"}) {
        SCOPED_TRACE(rewarded);
        setFlag("Enable_Rewarded_Ads", rewarded);
        startLevel(3);
        const int before = rewardeds();
        ASSERT_TRUE(press("skpbtn"));
        // Panel 1 is the one that skipping level 3 opens.
        EXPECT_TRUE(shown(level().instructionpanel[1])) << "skipped at once, whatever the ad does";
        stepSeconds(2.1);
        // The flag decides only whether a request is made; the panel above has to open in both
        // passes.
        EXPECT_EQ(rewardeds(), before + (std::string(rewarded) == "true" ? 1 : 0));
        watchToTheEnd(6);
    }
}

}  // namespace
