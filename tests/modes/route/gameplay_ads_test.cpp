// The ads a route level asks for: each way out of the level asks its own
// placement at its fixed time or none at all, the in-level interstitial
// loop, and the skip's rewarded ad. The ads objects outlive the scene, as
// they do after the game's start-up.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/camera.h"
#include "menus/selection.h"
#include "modes/common/level_ads_fixture.h"
#include "modes/route/gameplay_controller.h"
#include "shell/scene_names.h"

using namespace engine;
using testing_support::LevelAdsFixture;

namespace {

class RouteAdsTest : public LevelAdsFixture {
  protected:
    // Both selections are static and outlive the scene and the test, so they are put back to 0 for
    // whatever test runs next.
    ~RouteAdsTest() override {
        LevelSelectionoffroad::LevelNo = 0;
        Vehicalselection::_index = 0;
    }

    // The level number is set before the scene loads, so the new level can find it as it starts. A
    // failed assertion leaves only this helper, not the test that called it.
    void startLevel(int level) {
        LevelSelectionoffroad::LevelNo = level;
        ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayOffroad));
        stepFrames(1);
    }
    // Looked up on every call, because each startLevel loads the scene anew and a reference kept
    // from an earlier load would be stale. It needs a loaded level, since the result is
    // dereferenced unchecked.
    GameplayController& level() { return *SceneManager::findObjectOfType<GameplayController>(true); }
};

struct AdPath {
    const char* name;
    std::function<void(GameplayController&)> start;
    const char* flag;  // the placement's own flag; nullptr for the simple interstitial
    // Seconds from the call of start to the request for the ad.
    double askedAfter;
};

// Each path with a flag runs twice: first with every placement on except its own, to show that it
// asks no other, then with only its own on, to time the request.
TEST_F(RouteAdsTest, EachWayOutAsksItsOwnPlacementAfterItsCoverAndNoOther) {
    const AdPath paths[] = {
        {"complete", [](GameplayController& c) { c.complete(); }, "level_complete_inter", 2},
        {"fail", [](GameplayController& c) { c.fail(); }, "level_fail_inter", 2},
        {"resume", [](GameplayController& c) { c.resume(); }, "level_pause_inter", 2},
        {"restart", [](GameplayController& c) { c.restart(); }, "level_restart_inter", 2},
        {"next", [](GameplayController& c) { c.next(); }, "level_next_inter", 2},
        {"interstialAdcallFunc", [](GameplayController& c) { c.interstialAdcallFunc(); }, nullptr, 1.5},
    };
    for (const AdPath& p : paths) {
        SCOPED_TRACE(p.name);
        // The wrong placements are on, the path's own is off: nothing.
        for (const char* f : kLevelFlags) setFlag(f, p.flag && std::string(f) == p.flag ? "false" : "true");
        // The simple interstitial has no flag of its own to switch off, so this first run does not
        // apply to it.
        if (p.flag) {
            startLevel(1);
            const int before = interstitials();
            p.start(level());
            // Well past the 2 s at which these paths ask, so a late request would be counted too.
            stepSeconds(4.5);
            EXPECT_EQ(interstitials(), before) << "the path asks its own placement only";
            stepSeconds(3);
        }
        // For the last path this passes nullptr, which leaves every placement off. The ad is still
        // expected, so it does not depend on those flags.
        onlyFlag(p.flag);
        startLevel(1);
        // The count carries on from path to path, so only the difference from here is compared.
        const int before = interstitials();
        p.start(level());
        // The request is pinned to a fifth of a second: none at 1.9 s and one at 2.1 s, or 1.4 s
        // and 1.6 s for the simple interstitial.
        stepSeconds(p.askedAfter - 0.1);
        EXPECT_EQ(interstitials(), before);
        stepSeconds(0.2);
        EXPECT_EQ(interstitials(), before + 1);
        // The ad is finished before the next path starts, so it cannot stand in the way of the
        // next request.
        watchToTheEnd();
        stepSeconds(1);
    }
}

TEST_F(RouteAdsTest, ThePathsWithoutAnAdAskForNone) {
    // With every placement on, silence can only come from the path itself and not from a flag.
    for (const char* f : kLevelFlags) setFlag(f, "true");
    const std::pair<const char*, std::function<void(GameplayController&)>> paths[] = {
        {"Pause", [](GameplayController& c) { c.Pause(); }},
        {"pauseAdCoRoutine", [](GameplayController& c) { c.CoRoutinePlayer("pauseAdCoRoutine"); }},
        {"delayRestart", [](GameplayController& c) { c.CoRoutinePlayer("delayRestart"); }},
        {"delayNextAd", [](GameplayController& c) { c.CoRoutinePlayer("delayNextAd"); }},
        {"delayHomeAd", [](GameplayController& c) { c.CoRoutinePlayer("delayHomeAd"); }},
        {"coinsdoublefun", [](GameplayController& c) { c.coinsdoublefun(); }},
        {"claimRewardCompletaion", [](GameplayController& c) { c.claimRewardCompletaion(); }},
    };
    for (const auto& [name, start] : paths) {
        SCOPED_TRACE(name);
        startLevel(1);
        const int before = interstitials();
        start(level());
        // More than three times the 2 s after which the paths with an ad ask for theirs.
        stepSeconds(6.5);
        EXPECT_EQ(interstitials(), before);
        EXPECT_EQ(rewardeds(), 0);
    }
}

TEST_F(RouteAdsTest, NextOnTheLastLevelGoesHomeWithoutAnAd) {
    for (const char* f : kLevelFlags) setFlag(f, "true");
    setFlag("mainmenu_inter", "false");  // the main menu asks its own when it opens
    startLevel(5);
    const int before = interstitials();
    level().next();
    // next() only requests the main menu. The load has to be carried out before the active scene's
    // name is read.
    applyPendingLoads();
    EXPECT_EQ(engine.scenes().active().name(), "MainMenu");
    stepSeconds(5);
    EXPECT_EQ(interstitials(), before);
}

TEST_F(RouteAdsTest, TheEngineStartsTheInLevelInterstitialEverySeventyThreeSecondsOnce) {
    onlyFlag("gameplay_inter");
    startLevel(1);
    stepSeconds(30.2);  // the intro
    GameplayController& c = level();
    ASSERT_TRUE(press("enginebtn"));
    EXPECT_FALSE(press("enginebtn")) << "the button works once";
    const int before = interstitials();
    // Timed from the press: nothing at 69.9 s, the countdown at 70.1 s and still at 72.9 s, then
    // at 73.1 s the countdown is gone and the ad has been asked for.
    stepSeconds(69.9);
    EXPECT_FALSE(shown(c.addcount));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(c.addcount));
    stepSeconds(2.8);
    EXPECT_TRUE(shown(c.addcount));
    EXPECT_EQ(interstitials(), before);
    stepSeconds(0.2);
    EXPECT_FALSE(shown(c.addcount));
    // At least one is enough here; the exact number of requests is checked in the next test.
    EXPECT_GE(interstitials(), before + 1);
}

TEST_F(RouteAdsTest, OneEngineButtonPressRunsOneLoop) {
    onlyFlag("gameplay_inter");
    startLevel(1);
    stepSeconds(30.2);
    ASSERT_TRUE(press("enginebtn"));
    EXPECT_FALSE(press("enginebtn"));
    const int before = interstitials();
    // The first ad is due at 73 s and the second at 146 s; this step and the next end 0.1 s after
    // each. A second loop started by the refused press would make the counts too high.
    stepSeconds(73.1);
    EXPECT_EQ(interstitials(), before + 1);
    stepSeconds(73);
    EXPECT_EQ(interstitials(), before + 2) << "one ad every 73 s";
    // The drop-off ends the loop.
    level().dooropenfun();
    // Longer than a whole round of 73 s, so a loop still running would have asked for a third ad
    // at 219 s.
    stepSeconds(80);
    EXPECT_EQ(interstitials(), before + 2);
}

TEST_F(RouteAdsTest, TheLoopNeedsItsFlagAndTheNetwork) {
    for (bool flagOff : {true, false}) {
        SCOPED_TRACE(flagOff ? "flag off" : "offline");
        onlyFlag(flagOff ? nullptr : "gameplay_inter");
        // Each round takes away one condition only: the network is there when the flag is off, and
        // the flag is on when the network is gone.
        engine.device().overrideReachability(flagOff ? Reachability::ViaLocalAreaNetwork
                                                     : Reachability::NotReachable);
        startLevel(1);
        stepSeconds(30.2);
        const int before = interstitials();
        ASSERT_TRUE(press("enginebtn"));
        bool countdownSeen = false;
        // Checked frame by frame, because the countdown would be visible only from 70 s to 73 s
        // and a single look after 80 s would miss it. At 60 frames a second this is 80 s.
        for (int i = 0; i < 80 * 60; ++i) {
            stepFrames(1);
            countdownSeen = countdownSeen || shown(level().addcount);
        }
        EXPECT_FALSE(countdownSeen);
        EXPECT_EQ(interstitials(), before);
    }
}

TEST_F(RouteAdsTest, TheSkipAsksForARewardedAdAndGoesOnWhateverItDoes) {
    for (const char* rewarded : {"true", "false"}) {
        SCOPED_TRACE(rewarded);
        setFlag("Enable_Rewarded_Ads", rewarded);
        startLevel(3);
        const int before = rewardeds();
        ASSERT_TRUE(press("skipbtn"));
        stepSeconds(2.1);
        // One request when rewarded ads are enabled, none when they are not; the level goes on in
        // both cases.
        EXPECT_EQ(rewardeds(), before + (std::string(rewarded) == "true" ? 1 : 0));
        EXPECT_TRUE(shown(level().ui)) << "skipped at once, the ad still on the screen";
        watchToTheEnd(6);
    }
}

TEST_F(RouteAdsTest, ThePickUpAfterAnAdAsksTheSimpleInterstitial) {
    // All placements are off, so the request counted below must be the simple interstitial.
    onlyFlag(nullptr);
    startLevel(1);
    const int before = interstitials();
    level().pickPassengersButton(0);
    // This path asks after 2 s, later than the 1.5 s of interstialAdcallFunc, so it is tested
    // between 1.9 s and 2.1 s.
    stepSeconds(1.9);
    EXPECT_EQ(interstitials(), before);
    stepSeconds(0.2);
    EXPECT_EQ(interstitials(), before + 1);
    EXPECT_TRUE(shown(level().SuccessPanel));
}

}  // namespace
