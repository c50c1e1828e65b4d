// The placement policy: the kill switch first, then each placement's own
// flag, read at every call; allowed requests go straight on.

#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "engine/elided_text.h"

using testing_support::AdsFixture;

namespace {

// Calls the placement methods of callads under different remote flags and checks which requests
// are passed on, mostly by counting trace lines of shows asked for. Each test starts from a booted
// layout with the app-open ad after an interstitial switched off, so that one interstitial
// placement leads to one full-screen ad. Flags are changed between calls without a restart,
// because a placement reads them anew each time. After a show, the ad has to be watched to its end
// and the next one loaded before another show can be counted fairly.
class CalladsTest : public AdsFixture {
  protected:
    CalladsTest() {
        boot();
        setFlag("show_appopen_after_interstitial", "false");
    }
    // The count runs over the whole transcript, so tests compare it with a value taken just before
    // the call.
    int interstitialShows() { return traced("ads interstitial show requested"); }
};

struct InterstitialPlacement {
    // A pointer to member, so that one loop can run every row; it is called as
    // (placements().*p.placement)().
    void (callads::*placement)();
    const char* name;
    const char* flag;  // nullptr: none of its own
};

// The flag's key is not always the method's name: daily_reward_inter reads "Daily_reward_inter"
// and show_extra_inter reads "Enable_Extra_Interstitials". A new interstitial placement needs a
// row here to be covered by both the flag test and the kill-switch test.
const InterstitialPlacement kInterstitials[] = {
    {&callads::level_restart_inter, "level_restart_inter", "level_restart_inter"},
    {&callads::level_pause_inter, "level_pause_inter", "level_pause_inter"},
    {&callads::gameplay_inter, "gameplay_inter", "gameplay_inter"},
    {&callads::gameplay_loading_inter, "gameplay_loading_inter", "gameplay_loading_inter"},
    {&callads::level_start_loading_inter, "level_start_loading_inter", "level_start_loading_inter"},
    {&callads::level_complete_inter, "level_complete_inter", "level_complete_inter"},
    {&callads::level_fail_inter, "level_fail_inter", "level_fail_inter"},
    {&callads::level_next_inter, "level_next_inter", "level_next_inter"},
    {&callads::mainmenu_inter, "mainmenu_inter", "mainmenu_inter"},
    {&callads::mode_inter, "mode_inter", "mode_inter"},
    {&callads::daily_reward_inter, "daily_reward_inter", "Daily_reward_inter"},
    {&callads::show_extra_inter, "show_extra_inter", "Enable_Extra_Interstitials"},
    {&callads::show_simple_inter, "show_simple_inter", nullptr},
};

TEST_F(CalladsTest, EachInterstitialPlacementFollowsItsOwnFlagAtEveryCall) {
    for (const auto& p : kInterstitials) {
        if (!p.flag) continue;
        SCOPED_TRACE(p.name);
        const int before = interstitialShows();
        setFlag(p.flag, "false");
        (placements().*p.placement)();
        EXPECT_EQ(interstitialShows(), before) << "off: nothing";
        setFlag(p.flag, " TRUE ");  // a reloaded value counts from the next call on
        (placements().*p.placement)();
        EXPECT_EQ(interstitialShows(), before + 1);
        // The ad must leave the screen before the next row, or the next show would meet one that
        // is still up.
        watchToTheEnd();
        stepSeconds(0.5);  // the next one loads
    }
    // The simple placement has no flag of its own: every other flag off changes nothing.
    for (const auto& p : kInterstitials)
        if (p.flag) setFlag(p.flag, "false");
    const int before = interstitialShows();
    placements().show_simple_inter();
    EXPECT_EQ(interstitialShows(), before + 1);
}

TEST_F(CalladsTest, TheKillSwitchStopsEveryPlacementBeforeItsOwnFlagIsRead) {
    // Every own flag missing from the table: reading one would log "not found".
    FirebaseRemoteConfigHandler::Instance->RemoteData.clear();
    // After this the kill switch is the table's only entry, so any other flag that is read leaves
    // a log line.
    FirebaseRemoteConfigHandler::Instance->RemoteData.push_back(
        remoteData{"disable_all_ads", "true", "false", remoteData::Type::Bool});
    // Cleared once the table is set up, so that both end checks see only what the placements
    // themselves cause.
    log.clear();
    engine.transcript().clear();
    for (const auto& p : kInterstitials) (placements().*p.placement)();
    callads& c = placements();
    c.show_top_banner();
    c.hide_top_banner();
    c.show_bottom_left();
    c.hide_bottom_left();
    c.can_show_appopen();
    c.can_show_appopen_at_start();
    bool called = false;
    // Both callbacks set the same variable, so a call to either one is caught.
    c.show_rewarded_ad([&] { called = true; }, [&] { called = true; });
    // Gives delayed work time to appear; an app-open ad, for example, follows an interstitial only
    // after a second.
    stepSeconds(3);
    EXPECT_FALSE(called) << "neither callback";
    EXPECT_TRUE(logTexts().empty()) << logTexts().front();
    EXPECT_EQ(traced(" ads "), 0) << "nothing reaches the SDK";
}

TEST_F(CalladsTest, TheTopBannersReadTheirTwoFlagsOneAfterTheOther) {
    struct Case {
        const char* left;
        const char* right;
        std::vector<std::string> shown;
    };
    // All four combinations, since neither banner's flag may decide about the other.
    const Case cases[] = {
        {"false", "true", {"banner-top-right"}},
        {"true", "false", {"banner-top-left"}},
        {"true", "true", {"banner-top-left", "banner-top-right"}},
        {"false", "false", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.right);
        setFlag("Show_banner_top_left", c.left);
        setFlag("Show_banner_top_right", c.right);
        placements().show_top_banner();
        placements().show_top_banner();  // twice is harmless
        std::vector<std::string> visible;
        for (const auto& v : sdk().screen().views)
            if (v.visible) visible.push_back(v.adUnitId);
        EXPECT_EQ(visible, c.shown);
        // Hiding obeys the flags as well, so both go back on first; otherwise a banner could stay
        // up and spoil the next case.
        setFlag("Show_banner_top_left", "true");
        setFlag("Show_banner_top_right", "true");
        placements().hide_top_banner();
    }
}

TEST_F(CalladsTest, TheBottomLeftBannerAndTheAppOpenPlacementsFollowTheirFlags) {
    placements().show_bottom_left();
    EXPECT_TRUE(mediation()._bannerShowing[2]);
    setFlag("Show_banner_bottom_left", "yes");  // only "true" counts as on
    // With the flag reading as off, the hide request is dropped too, and the banner stays where it
    // is.
    placements().hide_bottom_left();
    EXPECT_TRUE(mediation()._bannerShowing[2]);
    setFlag("Show_banner_bottom_left", "true");
    placements().hide_bottom_left();
    EXPECT_FALSE(mediation()._bannerShowing[2]);

    // "1" does not count as on, so the start-up placement asks for nothing, although the app-open
    // ad is there for the next placement to show.
    setFlag("show_appopen_at_start", "1");
    placements().can_show_appopen_at_start();
    EXPECT_EQ(traced("ads app-open show requested"), 0);
    setFlag("show_appopen_after_interstitial", "true");
    placements().can_show_appopen();
    EXPECT_EQ(traced(std::string("ads app-open show requested: ") + engine::elided("appopen-1")), 1);
}

TEST_F(CalladsTest, TheRewardedPlacementForwardsBothCallbacksOnlyWhenItsFlagIsOn) {
    int rewarded = 0, failed = 0;
    setFlag("Enable_Rewarded_Ads", "false");
    placements().show_rewarded_ad([&] { ++rewarded; }, [&] { ++failed; });
    // Time passes even though no ad should be up, so a late callback would still be counted.
    watchToTheEnd();
    EXPECT_EQ(rewarded + failed, 0);
    EXPECT_EQ(traced("ads rewarded show requested"), 0);
    setFlag("Enable_Rewarded_Ads", "true");
    placements().show_rewarded_ad([&] { ++rewarded; }, [&] { ++failed; });
    // The reward depends on the ad being watched; the failure callback stays unused when the show
    // succeeds.
    watchToTheEnd();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(CalladsTest, InstanceFindsAPlacementsObjectAgainAndAMissingOneRequestsNothing) {
    engine::Ref<callads> first = callads::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(placements().appopen_count, 0);
    first->object().destroy();
    // The destroyed object is looked for only after a frame has passed.
    stepFrames(1);
    EXPECT_FALSE(callads::Instance()) << "none left in the loaded scenes";
    log.clear();
    bool called = false;
    // Placements() can be called with no object in the scenes: the request ends in a log line
    // naming the method, and neither callback runs, so callers must not wait for one.
    callads::Placements().show_rewarded_ad([&] { called = true; }, [&] { called = true; });
    callads::Placements().level_complete_inter();
    EXPECT_FALSE(called);
    EXPECT_EQ(logTexts(),
              (std::vector<std::string>{
                  "callads.show_rewarded_ad: there is no callads object in the loaded scenes; no ad "
                  "is requested",
                  "callads.level_complete_inter: there is no callads object in the loaded scenes; no "
                  "ad is requested"}));
    // The lookup is not settled by the earlier miss: an object added later is found, whatever its
    // name.
    make("LaterPlacements").add<callads>();
    ASSERT_TRUE(callads::Instance());
    EXPECT_EQ(callads::Instance()->object().name(), "LaterPlacements");
}

TEST_F(CalladsTest, AFlagIsOnOnlyWhenItsTextReadsTrue) {
    const std::pair<const char*, bool> cases[] = {{"true", true}, {" TRUE ", true}, {"True", true},
                                                  {"1", false},   {"yes", false},   {"on", false},
                                                  {"", false}};
    for (const auto& [value, on] : cases) {
        SCOPED_TRACE(value);
        setFlag("some_flag", value);
        EXPECT_EQ(callads::GetBoolConfig("some_flag"), on);
    }
    log.clear();
    // A missing key reads as off and is logged, unlike a key that is present with a value other
    // than true.
    EXPECT_FALSE(callads::GetBoolConfig("missing_flag"));
    EXPECT_EQ(logTexts(),
              std::vector<std::string>{"GetRemoteDataValueByString: Key 'missing_flag' not found."});
}

}  // namespace
