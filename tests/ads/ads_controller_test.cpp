// The ads controller: one instance, requests routed to the adapter, the
// rewarded result contract, loading countdowns, the priority walk and the
// banners behind full-screen ads.

#include <gtest/gtest.h>

#include <random>

#include "ads/ads_fixture.h"
#include "engine/elided_text.h"
#include "engine/time.h"

using testing_support::AdsFixture;
using testing_support::AdsLayout;

namespace {

// The trailing space is part of the text the log is searched for.
const char* const kNoAdapter = "_maxMediation Script's Reference is not Added in AdsController ";

// Adds a counted rewarded request to the fixture. The fixture's constructor has already made the
// services and the SDK, so a test that changes `settings` calls restart() and then boot() to have
// the change taken up.
class AdsControllerTest : public AdsFixture {
  protected:
    // The callbacks of one rewarded request, counted.
    struct Outcome {
        int rewarded = 0;
        int failed = 0;
    };
    // The callbacks hold `o` by reference, so an Outcome has to stay alive, at the same address,
    // until its ad has ended.
    void request(Outcome& o) {
        controller().ShowRewardedAd_Max([&o] { ++o.rewarded; }, [&o] { ++o.failed; });
    }
};

TEST_F(AdsControllerTest, TheFirstControllerStaysAndCarriesTheTestModeToItsAdapter) {
    settings.ads.testMode = true;
    restart();
    // One frame is enough here: the test mode is carried over in the starts, and no ad has to
    // load.
    boot({}, false);
    AdsController& first = controller();
    EXPECT_TRUE(first.TestMode);
    EXPECT_TRUE(mediation()._TestMode);
    engine::Ref<engine::GameObject> second = make("SecondAds");
    second->add<AdsController>();
    // The frame lets the second controller start and its object go, after which the Ref tests
    // false.
    stepFrames(1);
    EXPECT_FALSE(second) << "a later controller removes its own object";
    EXPECT_EQ(AdsController::Instance.get(), &first);

    // At the top of its scene, the controller outlives a scene load.
    loadLayout(R"({"objects": [{"name": "TopAds", "components": [{"type": "AdsController"}]}]})", "Top");
    // The earlier controller sat under a parent and went with its scene. Had it stayed, TopAds
    // would have been removed as the later one.
    ASSERT_TRUE(AdsController::Instance);
    loadLayout(R"({"objects": [{"name": "Other"}]})", "Next");
    ASSERT_TRUE(find("TopAds"));
    EXPECT_EQ(find("TopAds")->scene(), &engine.scenes().persistent());
    // TopAds now survives scene loads, so the test destroys it by hand and steps one frame for the
    // removal to take effect.
    find("TopAds")->destroy();
    stepFrames(1);
}

TEST_F(AdsControllerTest, WithoutItsAdapterEveryRequestWritesOneLineAndRunsNoCallback) {
    // The controller is laid out with no `_maxMediation` reference, which is the condition under
    // test.
    loadLayout(R"({"objects": [{"name": "Plugins", "children": [
        {"name": "adcontroller", "components": [{"type": "AdsController"}]}]}]})");
    stepFrames(1);
    Outcome o;
    log.clear();
    request(o);
    controller().ShowInterstitialAd_Max();
    controller().ShowRewardedInterstitialAd_Max(
        0, [&] { ++o.rewarded; }, [&] { ++o.failed; });
    controller().ShowInterstitialAd_Loading_Max();
    controller().ShowBannerAd_Max(0);
    // Time passes so that a countdown or a late callback would have the chance to show itself
    // before the checks.
    stepSeconds(6);
    // One line for each of the five requests: rewarded, interstitial, rewarded interstitial,
    // interstitial with loading, and banner.
    EXPECT_EQ(log.count(kNoAdapter), 5);
    EXPECT_EQ(o.rewarded + o.failed, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "no countdown started";
}

TEST_F(AdsControllerTest, ARewardedRequestRunsAtMostOneCallbackAsTheAdEnds) {
    struct Case {
        const char* what;
        std::function<void()> before;  // after boot, before the request
        std::function<void()> during;  // after the request, before the ad ends
        int rewarded;
        int failed;
    };
    // The last two rows change the ad unit id after boot has set the ready flag. The flag is then
    // still true while no ad exists under the new id, and neither callback runs.
    const Case cases[] = {
        {"watched to the end", nullptr, nullptr, 1, 0},
        {"closed before the reward", nullptr,
         [this] {
             // The fixture's ads last two seconds, so one second lands in the middle of the ad,
             // before its reward.
             stepSeconds(1);
             ASSERT_TRUE(sdk().closeFullScreenAd());
         },
         0, 1},
        {"failed to display", [this] { sdk().behaviour().rewarded.displayFails = true; }, nullptr, 0, 1},
        {"watched, but the network grants nothing",
         [this] { sdk().behaviour().rewarded.grantsReward = false; }, nullptr, 0, 1},
        // The adapter's silent cases: it only asks for a load.
        {"blank id", [this] { mediation().RewardedAdUnitId = " "; }, nullptr, 0, 0},
        {"ready flag without an ad", [this] { mediation().RewardedAdUnitId = "rewarded-2"; }, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh SDK for each row drops the behaviour the row before switched on, such as
        // `displayFails`.
        restart();
        boot();
        ASSERT_TRUE(mediation().isRewardedAdReady);
        if (c.before) c.before();
        Outcome o;
        request(o);
        // Checked before any frame is stepped: with the ready flag up, even the failing rows
        // answer later and not from inside the request.
        EXPECT_EQ(o.rewarded + o.failed, 0) << "nothing inside the call when an ad is ready";
        if (c.during) c.during();
        watchToTheEnd();
        EXPECT_EQ(o.rewarded, c.rewarded);
        EXPECT_EQ(o.failed, c.failed);
        EXPECT_FALSE(mediation().AnyFullScreenAdShowing_Max());
        stepSeconds(1);
        EXPECT_TRUE(mediation().isRewardedAdReady) << "a new rewarded ad is asked for";
    }
}

TEST_F(AdsControllerTest, ARewardedRequestWithNothingReadyFailsBeforeReturningAndAsksForALoad) {
    settings.ads.mediation.rewarded.fills = false;
    restart();
    boot();
    // Booting asks for loads of its own, so the check below compares against this count and not
    // against zero.
    const int loads = traced("ads rewarded load requested");
    Outcome o;
    request(o);
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(traced("ads rewarded load requested"), loads + 1);
    controller().ShowRewardedAd_Max(nullptr, nullptr);  // absent callbacks are skipped
    // Three more seconds show that the load asked for above does not bring a second answer to a
    // request that has already failed.
    stepSeconds(3);
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.rewarded, 0);
}

// A thousand requests against random fills, early closes, display failures,
// withheld rewards and requests made while an ad is still up.
TEST_F(AdsControllerTest, ARewardIsNeverGrantedTwiceNorLostOverAThousandRandomRequests) {
    constexpr int kRequests = 1000;
    // Half-second ads and three-frame loads keep a thousand rounds short, and let the random waits
    // below end before, during or after an ad.
    settings.ads.mediation.rewarded.showSeconds = 0.5;
    settings.ads.mediation.rewarded.loadFrames = 3;
    restart();
    boot();
    // Keeps the controller's debug lines out of the log during the long run.
    AdsController::DebugMode = false;
    // The fixed seed gives the same sequence on each run with the same standard library, so a
    // failing index can be reproduced.
    std::mt19937 random(20240611);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };

    // Sized once and never grown, because the callbacks keep references to its elements.
    std::vector<Outcome> outcomes(kRequests);
    // The network's own record of rewards, kept by the listener below apart from the controller's
    // callbacks, so that the two can be compared.
    std::vector<int> granted(kRequests, 0);
    std::vector<bool> shown(kRequests, false);
    int owner = -1;  // the request whose ad is on the screen
    // Credits each reward to the request that owns the screen at that moment. A reward arriving
    // while `owner` is -1 fails the test.
    sdk().rewardedAds().rewardReceived.add(
        [&](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
            ASSERT_GE(owner, 0) << "a reward with no request's ad on the screen";
            ++granted[static_cast<size_t>(owner)];
        });
    // A request does not report whether it led to an ad, so the loop compares this transcript
    // count before and after the call.
    auto showsRequested = [&] { return traced("ads rewarded show requested"); };
    // Waits until the screen is empty and the adapter has noticed it too, for at most 600 frames
    // so that a stuck ad cannot hang the test. The four further frames exceed the SDK's event
    // delay of two.
    auto settle = [&] {
        for (int frame = 0;
             frame < 600 && (!sdk().screen().fullScreen.empty() || mediation().isShowingRewarded); ++frame)
            stepFrames(1);
        stepFrames(4);  // the close's events
    };

    for (int i = 0; i < kRequests; ++i) {
        // Drawn anew each round, so a load begun in one round can be shown under the next round's
        // settings.
        auto& b = sdk().behaviour().rewarded;
        b.fills = chance(0.85);
        b.displayFails = chance(0.15);
        b.grantsReward = chance(0.9);
        const int before = showsRequested();
        request(outcomes[static_cast<size_t>(i)]);
        shown[static_cast<size_t>(i)] = showsRequested() > before;
        if (shown[static_cast<size_t>(i)]) owner = i;
        const int frames = std::uniform_int_distribution<int>(1, 40)(random);
        stepFrames(frames);
        // The second condition keeps the extra index in range: at i = 999 there is no further
        // request to make.
        if (chance(0.1) && i + 1 < kRequests) {
            // Another request while this ad may still be up: it must not take this one's callbacks.
            ++i;
            // The overlapping request uses up an index of its own, so the run still makes exactly
            // kRequests requests. Ownership moves to it only if it got a show of its own;
            // otherwise a reward still belongs to the earlier request.
            const int overlapBefore = showsRequested();
            request(outcomes[static_cast<size_t>(i)]);
            shown[static_cast<size_t>(i)] = showsRequested() > overlapBefore;
            if (shown[static_cast<size_t>(i)]) owner = i;
        }
        // The result is ignored because there may be no ad left to close.
        if (chance(0.3)) sdk().closeFullScreenAd();
        settle();
        // Reset only after settling, so that a reward delivered during the closing frames is still
        // credited.
        owner = -1;
        // Twelve frames cover the three-frame load and its event delay. Skipping them half the
        // time leaves requests that find nothing ready.
        if (!mediation().isRewardedAdReady && chance(0.5)) stepFrames(12);  // sometimes let a load land
    }

    int rewards = 0, failures = 0, showsCount = 0;
    for (int i = 0; i < kRequests; ++i) {
        SCOPED_TRACE(i);
        const Outcome& o = outcomes[static_cast<size_t>(i)];
        ASSERT_LE(o.rewarded, 1);
        ASSERT_LE(o.failed, 1);
        ASSERT_FALSE(o.rewarded && o.failed);
        // Catches both directions: a callback without a grant, and a grant whose callback was
        // lost.
        ASSERT_EQ(o.rewarded, granted[static_cast<size_t>(i)])
            << "reward exactly when the network granted it";
        // Requests that led to no show are held only to the limits above, not to an answer.
        if (shown[static_cast<size_t>(i)]) {
            ASSERT_EQ(o.rewarded + o.failed, 1) << "a shown ad always answers";
        }
        rewards += o.rewarded;
        failures += o.failed;
        showsCount += shown[static_cast<size_t>(i)];
    }
    // The mix really ran every path.
    EXPECT_GT(rewards, 100);
    // Guards against a run that passes because nothing happened. More shows than rewards means
    // that some ads were shown and ended without one.
    EXPECT_GT(failures, 100);
    EXPECT_GT(showsCount, rewards);
}

TEST_F(AdsControllerTest, ABannerAskedForBeforeItLoadedAppearsOnTheNextRequest) {
    // A load of 120 frames leaves the banner unloaded through the five frames stepped below.
    settings.ads.mediation.banner.loadFrames = 120;
    restart();
    boot({}, false);
    stepFrames(5);
    MaxMediation& m = mediation();
    ASSERT_FALSE(m._bannerLoaded[0]);
    log.clear();
    controller().ShowBannerAd_Max(0);
    EXPECT_EQ(logTexts(),
              std::vector<std::string>{"No Admob Banner Ad Loaded so loading LoadAndShow_BannerAd"});
    // The slot is marked as showing by the request itself, although there is no loaded banner to
    // display yet.
    EXPECT_TRUE(m._bannerShowing[0]);
    stepSeconds(2.5);
    ASSERT_TRUE(m._bannerLoaded[0]);
    // The view at index 1 is the one that slot 0 controls.
    EXPECT_FALSE(sdk().screen().views[1].visible) << "the load alone shows nothing";
    controller().ShowBannerAd_Max(0);
    EXPECT_TRUE(sdk().screen().views[1].visible);
    controller().ShowBannerAd_Max(0);  // again: harmless
    EXPECT_TRUE(sdk().screen().views[1].visible);

    log.clear();
    // Hiding slot 0 and destroying slot 1 write two lines each, which makes the four expected.
    controller().HideBannerAd_Max(0);
    controller().DestroyBanner_Max(1);
    controller().HideBannerAd_Max(7);
    EXPECT_EQ(logTexts(),
              (std::vector<std::string>{"_Banner Hide called", "Hide_BannerAd is called ad Index = 0",
                                        "_Banner Destroy Called", "Destroy Banner called at Index 1"}))
        << "hiding slot 7, which does not exist, writes nothing";
    log.clear();
    controller().HideAllBanners_ALL();
    // One line for each of the layout's three slots.
    EXPECT_EQ(log.count("_Banner Hide called"), 3);

    AdsLayout none;
    none.banners.clear();
    restart();
    boot(none);
    log.clear();
    controller().ShowBannerAd_Max(0);
    controller().HideBannerAd_Max(0);
    // With no slots laid out, the show and the hide each write this line once and return.
    EXPECT_EQ(log.count("Simple_BannerAdUnit is Null"), 2);
}

TEST_F(AdsControllerTest, ALoadingCountdownHoldsTheGameStillForItsSecondsOfRealTimeThenShowsTheAd) {
    boot();
    AdsController& c = controller();
    engine::Text& display = *c._LoadingAdStuff._CountdownDisplay;
    ASSERT_FALSE(c._LoadingAdStuff._Timer_Panel->activeSelf()) << "hidden at the start";
    // Game time stands still from here, so the countdown can only advance on real time.
    engine.clock().setTimeScale(0);
    c.ShowInterstitialAd_Loading_Max();
    EXPECT_TRUE(c._LoadingAdStuff._Timer_Panel->activeSelf());
    EXPECT_TRUE(c._LoadingAdStuff._BackGround->activeSelf());
    std::vector<std::string> shownNumbers;
    // Forty-nine steps of a tenth reach 4.9 seconds, just short of the five-second end. Only
    // changes of the text are collected, so each number is listed once however many steps it stays
    // up.
    for (int tenth = 0; tenth < 49; ++tenth) {
        stepSeconds(0.1);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        if (shownNumbers.empty() || shownNumbers.back() != display.text) shownNumbers.push_back(display.text);
    }
    EXPECT_EQ(shownNumbers, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(traced("interstitial show requested"), 0);
    // Brings the total to 5.1 seconds, past the end.
    stepSeconds(0.2);
    EXPECT_EQ(display.text, "0");
    EXPECT_FALSE(c._LoadingAdStuff._Timer_Panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1) << "even though it was 0 before";
    EXPECT_EQ(traced(std::string("ads interstitial show requested: ") + engine::elided("inter-1")), 1);
}

TEST_F(AdsControllerTest, ALoadingCountdownEndsEarlyOnceTheAdIsReadyWhenAskedTo) {
    // Nothing may be ready after boot, or there would be no load for the countdown to wait on.
    settings.ads.mediation.rewarded.fills = false;
    restart();
    AdsLayout layout;
    layout.showWhenLoaded = true;
    layout.pauseTimeScale = false;
    boot(layout);
    AdsController& c = controller();
    engine.clock().setTimeScale(0.5);
    Outcome o;
    // Switched on only now, so that a load asked for from here on can succeed.
    sdk().behaviour().rewarded.fills = true;
    c.ShowRewardedAd_Loading_Max([&o] { ++o.rewarded; }, [&o] { ++o.failed; });
    // With pausing off the countdown still sets the scale, replacing the 0.5 from before.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Just past the first second, which is when the countdown is seen to end.
    stepSeconds(1.05);
    EXPECT_TRUE(mediation().isRewardedAdReady);
    EXPECT_FALSE(c._LoadingAdStuff._Timer_Panel->activeSelf()) << "over after one second, not five";
    stepSeconds(3);
    EXPECT_EQ(o.rewarded, 1);
    EXPECT_EQ(o.failed, 0);
}

TEST_F(AdsControllerTest, ThePriorityWalkShowsFromTheFirstReadyNetworkAndReportsUnknownOnes) {
    struct Case {
        // Held as JSON because a row may name a network by something other than text, such as the
        // number 1.
        nlohmann::json priority;
        bool ready;
        // Lines written by one walk. Three walks follow, so the row {1, "Max"} expects three lines
        // in all and still shows the interstitial from "Max".
        int errors;
        bool interstitialShown;
        int rewardedFailed;
    };
    const Case cases[] = {
        {{"Max"}, true, 0, true, 0},
        {{1, "Max"}, true, 1, true, 0},
        {{1}, true, 1, false, 0},
        {{"Max"}, false, 0, false, 0},
        {nlohmann::json::array(), true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority.dump() + (c.ready ? " ready" : " nothing ready"));
        // The transcript runs across rows, and the check below wants exactly one show from this
        // row.
        engine.transcript().clear();
        settings.ads.mediation.interstitial.fills = c.ready;
        settings.ads.mediation.rewarded.fills = c.ready;
        restart();
        AdsLayout layout;
        layout.priority = c.priority;
        boot(layout);
        log.clear();
        controller().ShowInterstitialAd_All();
        EXPECT_EQ(traced("ads interstitial show requested") == 1, c.interstitialShown);
        Outcome o;
        controller().ShowRewardedAd_All([&o] { ++o.rewarded; }, [&o] { ++o.failed; });
        controller().ShowRewardedInterstitialAd_All(nullptr, [&o] { ++o.failed; });
        EXPECT_EQ(log.count("No Ad Network is available"), 3 * c.errors);
        EXPECT_EQ(o.failed, c.rewardedFailed) << "an unanswered walk calls nothing";
        // Runs while `o` is in scope, since the rewarded callbacks refer to it.
        watchToTheEnd();
    }
}

TEST_F(AdsControllerTest, RewardedInterstitialsAreNeverReadySoTheyFailAtOnce) {
    boot();
    Outcome o;
    controller().ShowRewardedInterstitialAd_Max(
        0, [&o] { ++o.rewarded; }, [&o] { ++o.failed; });
    // The direct request answers inside the call, before any frame is stepped.
    EXPECT_EQ(o.failed, 1);
    controller().ShowRewardedInterstitialAd_Loading_All(nullptr, [&o] { ++o.failed; });
    // Long enough for the five-second countdown to finish and the walk after it to run.
    stepSeconds(6);
    EXPECT_EQ(o.failed, 1) << "the walk finds nothing ready and calls nothing";
    EXPECT_EQ(o.rewarded, 0);
    EXPECT_FALSE(mediation().isRewardedInterstitialAdReady);
}

TEST_F(AdsControllerTest, TheBlackBackdropCoversHiddenBannersUntilTheFullScreenAdCloses) {
    boot();
    // Changed in the live table after boot, to keep the interstitial the only full-screen ad of
    // this test.
    setFlag("show_appopen_after_interstitial", "false");
    AdsController& c = controller();
    // The banner has to be showing before the hide, so that there is one to bring back when the ad
    // closes.
    mediation().Show_BannerAd(1);
    c.HideActiveBanners_All();
    EXPECT_TRUE(c.BlackBackgroundImage->activeSelf());
    mediation().ShowInterstitialAd();
    watchToTheEnd();
    EXPECT_FALSE(c.BlackBackgroundImage->activeSelf());
    EXPECT_TRUE(mediation()._bannerShowing[1]);
}

TEST_F(AdsControllerTest, TheTestHelpersWriteTheirLinesThroughTheDebugLog) {
    boot();
    const std::vector<std::pair<const char*, const char*>> helpers = {
        {"Test_Reward", "Reward Given"},
        {"Test_Reward_Max", "Reward Given Max"},
        {"Test_Reward_All", "Reward Given All"},
        {"Test_Reward_UnityAds", "Reward Given UnityAds"},
    };
    for (const auto& [operation, line] : helpers) {
        SCOPED_TRACE(operation);
        log.clear();
        EXPECT_TRUE(call("AdsController", operation));
        EXPECT_EQ(logTexts(), std::vector<std::string>{line});
        AdsController::DebugMode = false;
        log.clear();
        call("AdsController", operation);
        EXPECT_TRUE(logTexts().empty());
        // DebugMode is static, so it is put back for the next helper and for the checks after the
        // loop.
        AdsController::DebugMode = true;
    }
    log.clear();
    EXPECT_TRUE(call("AdsController", "Test_ShowReward_Max"));
    watchToTheEnd();
    EXPECT_EQ(log.count("Reward Given Max"), 1);
    // Gives the next rewarded ad time to load, as the first one has been used up.
    stepSeconds(1);
    EXPECT_TRUE(call("AdsController", "Test_ShowReward_All"));
    watchToTheEnd();
    EXPECT_EQ(log.count("Reward Given All"), 1);
    // Compares the whole transcript's length, so any traced action by these operations would show
    // up.
    const int before = static_cast<int>(engine.transcript().lines().size());
    for (const char* other : {"ShowInterstitialAd_Admob", "ShowRewardedAd_UnityAds", "ShowDebugger_Max"})
        EXPECT_TRUE(call("AdsController", other));
    EXPECT_EQ(static_cast<int>(engine.transcript().lines().size()), before)
        << "the other networks do nothing";
}

}  // namespace
