// The mediation adapter over the SDK stand-in: ids, the remote start-up, the
// memory cut-off, loads and their retry, the events, the app-open occasions.

#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "engine/elided_text.h"
#include "engine/time.h"

using testing_support::AdsFixture;
using testing_support::AdsLayout;

namespace {

class MaxMediationTest : public AdsFixture {};

TEST_F(MaxMediationTest, IdsAreAlternateZeroTrimmedOrThePlaceholdersInTestMode) {
    // Blanks and a tab around the first alternate, to show that ids are trimmed before use.
    settings.ads.interstitial.android = {"  inter-1 \t", "inter-2", "inter-3"};
    settings.ads.banners[0].android = " banner-top-left ";
    restart();
    boot({}, false);
    MaxMediation& m = mediation();
    EXPECT_EQ(m.InterstitialAdUnitId, "inter-1");
    EXPECT_EQ(m.RewardedAdUnitId, "rewarded-1");
    EXPECT_EQ(m.RewardedInterstitialAdUnitId, "rewarded-inter-1");
    EXPECT_EQ(m.AppOpenAdUnitId, "appopen-1");
    EXPECT_EQ(m._BannerAdId,
              (std::vector<std::string>{"banner-top-left", "banner-top-right", "banner-bottom-left"}));
    // One loaded flag per slot, so the flags can be indexed by the same number as the ids.
    EXPECT_EQ(m._bannerLoaded.size(), 3u);
    // Alternates are counted from 0 here: 2 picks the third id, and 3 is already out of range.
    m.SetInterstitialAdUnitId(2);
    EXPECT_EQ(m.InterstitialAdUnitId, "inter-3");
    m.SetInterstitialAdUnitId(3);
    EXPECT_EQ(m.InterstitialAdUnitId, "inter-3") << "no such alternate: unchanged";

    // StartStuff assigns the ids again, this time from the placeholders; setting the flag alone
    // would leave the ids as they were.
    m._TestMode = true;
    m.StartStuff();
    EXPECT_EQ(m.InterstitialAdUnitId, "Test InterStital ID for Android");
    // App-open ads and banners share the interstitial's placeholder text; the strings are compared
    // exactly as the adapter writes them.
    EXPECT_EQ(m.AppOpenAdUnitId, "Test InterStital ID for Android");
    EXPECT_EQ(m.RewardedAdUnitId, "Test Rewarded ID for Android");
    EXPECT_EQ(m.RewardedInterstitialAdUnitId, "Test RewardedInterstital ID for Android");
    EXPECT_EQ(m._BannerAdId[2], "Test InterStital ID for Android");
}

TEST_F(MaxMediationTest, RemoteModeHandsTheIdsOverAsDefaultsAndStartsTheSdkWithTheServedOnes) {
    // Served before boot, so that the values are in place when the first fetch runs. Only two ids
    // are served; the others have to fall back to their defaults.
    serve(
        R"({"values": {"Max_Interstitial_ANDROID_1": "served-inter", "Max_Banner_ANDROID_1": "served-banner"}})");
    AdsLayout layout;
    layout.useRemoteConfig = true;
    boot(layout, false);
    auto& dict = FirebaseRemoteConfigHandler::Instance->dict;
    EXPECT_TRUE(MaxMediation::DictUpdated);
    // Three banner slots on two platforms give 6 keys; four full-screen formats with three
    // alternates on two platforms give 24, so 30 in all.
    EXPECT_EQ(dict.size(), 3u * 2 + 4u * 6);
    // Banner keys count from 0, so number 2 is the third slot. The full-screen keys count from 1:
    // Max_RewardedInterstital_ANDROID_3 below is the third alternate.
    EXPECT_EQ(dict["Max_Banner_ANDROID_2"], "banner-bottom-left");
    EXPECT_EQ(dict["Max_Banner_IOS_0"], "banner-top-left-ios");
    EXPECT_EQ(dict["Max_RewardedInterstital_ANDROID_3"], "rewarded-inter-3");
    EXPECT_EQ(dict["Max_AppOpen_IOS_1"], "");
    EXPECT_EQ(traced("ads start requested"), 0) << "the SDK waits for the remote values";

    // Sixty frames are one second, enough for the fetch, the SDK start and the first load
    // requests.
    stepFrames(60);
    MaxMediation& m = mediation();
    EXPECT_EQ(m.InterstitialAdUnitId, "served-inter");
    EXPECT_EQ(m._InterstitialAdUnit.ANDROID_1, "served-inter");
    EXPECT_EQ(m._BannerAdId[1], "served-banner");
    EXPECT_EQ(m.RewardedAdUnitId, "rewarded-1") << "not served: its default";
    EXPECT_TRUE(sdk().isInitialized());
    EXPECT_EQ(traced(std::string("ads interstitial load requested: ") + engine::elided("served-inter")), 1);
    // Two start-ups of the remote values (the handler's and the adapter's) both end in an update:
    // the SDK is asked twice and set up once.
    EXPECT_EQ(traced("ads start requested"), 2);
    EXPECT_EQ(log.count("MAX SDK Initialized"), 1);
    // The second start request must not lead to a second round of loads.
    EXPECT_EQ(traced("ads rewarded load requested"), 1);

    // With the same remote layout, test mode skips the wait for the fetch and takes the
    // placeholder ids.
    settings.ads.testMode = true;
    restart();
    boot(layout, true);
    EXPECT_EQ(mediation().InterstitialAdUnitId, "Test InterStital ID for Android");
    EXPECT_TRUE(sdk().isInitialized()) << "test mode starts at once, without the remote values";
}

TEST_F(MaxMediationTest, LowMemoryWithTheCutOffOnRefusesEveryAdForTheLaunch) {
    struct Case {
        int memoryMB;
        bool cutOff;
        bool lowRam;
    };
    // The limit of 4 GB is 4 * 1024 = 4096 MB, and the comparison is strict: 4096 still runs and
    // 4095 does not. The last row has as little memory as the first but the cut-off switched off,
    // so its ads start.
    const Case cases[] = {{3000, true, true}, {4096, true, false}, {4095, true, true}, {3000, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memoryMB);
        engine.transcript().clear();
        log.clear();
        restart();
        // Set between restart and boot, so the adapter finds this amount when it measures the
        // device at its start.
        engine.device().overrideMemoryMB(c.memoryMB);
        AdsLayout layout;
        layout.stopOnLowEnd = c.cutOff;
        layout.minRamGB = 4;
        boot(layout);
        MaxMediation& m = mediation();
        EXPECT_EQ(m.deviceRam, static_cast<float>(c.memoryMB));
        EXPECT_EQ(m.lowRam, c.lowRam);
        EXPECT_EQ(traced("ads start requested") > 0, !c.lowRam);
        if (!c.lowRam) continue;
        // Drops the start-up lines, so the list below holds only what the nine requests write.
        log.clear();
        m.LoadInterstitial();
        m.ShowInterstitialAd();
        m.LoadRewardedAd();
        m.LoadAppOpen();
        m.ShowAdIfReady();
        m.Show_BannerAd(0);
        m.Hide_BannerAd(0);
        m.Destroy_BannerAd(0);
        bool failed = false;
        controller().ShowRewardedAd_Max([] {}, [&] { failed = true; });
        stepSeconds(1);
        // Nine requests give ten lines, because Show_BannerAd writes two: the reason and then the
        // refusal. The interstitial's load and show share the line with the colon; the rewarded
        // load and the final rewarded request share the one without it. The app-open pair comes
        // fourth and fifth, and hiding and destroying a banner write one "LowRAM" each.
        EXPECT_EQ(logged({"Cant Load Interstitial Max: LowRAM", "Cant Load Interstitial Max LowRAM",
                          "Cant Load AppOpen Max: LowRAM", "LowRAM", "CanShowBanner is False"}),
                  (std::vector<std::string>{
                      "Cant Load Interstitial Max: LowRAM", "Cant Load Interstitial Max: LowRAM",
                      "Cant Load Interstitial Max LowRAM", "Cant Load AppOpen Max: LowRAM",
                      "Cant Load AppOpen Max: LowRAM", "LowRAM", "CanShowBanner is False", "LowRAM", "LowRAM",
                      "Cant Load Interstitial Max LowRAM"}));
        EXPECT_TRUE(failed) << "nothing is ready, so the request fails at once";
        EXPECT_EQ(traced(" ads "), 0) << "no request reaches the SDK";
        EXPECT_TRUE(impressions().empty());
    }
}

TEST_F(MaxMediationTest, FailedLoadsRetryForeverAfter124SecondsOfGameTimeWithTheNextAlternate) {
    // No interstitial load ever fills, so the adapter keeps running through its retries for as
    // long as the test lasts.
    settings.ads.mediation.interstitial.fills = false;
    settings.ads.mediation.interstitial.errorCode = platform::AdErrorCode::NoFill;
    restart();
    boot({}, false);
    std::vector<std::pair<double, std::string>> requests;
    auto seen = [&] {
        for (const auto& line : engine.transcript().lines()) {
            auto at = line.find("ads interstitial load requested: ");
            // Lines without the request text are skipped; only interstitial loads are timed.
            if (at == std::string::npos) continue;
            // A transcript line begins with its time in seconds, where std::stod stops reading at
            // the first character that is not part of the number. The searched text is 33
            // characters long, so what follows it is the id.
            requests.emplace_back(std::stod(line), line.substr(at + 33));
        }
    };
    // Leaving load times aside, the requests fall at 0, 1, 3, 7 and 8 seconds. The clock is
    // stopped at 4.5, in the middle of the four-second wait.
    stepSeconds(4.5);
    engine.clock().setTimeScale(0);  // the retry waits in game time
    stepSeconds(5);
    engine.clock().setTimeScale(1);
    // Brings game time to about 9.3 seconds, past the fifth request and its failure but short of a
    // sixth near 10.
    stepSeconds(4.8);
    seen();
    ASSERT_EQ(requests.size(), 5u);
    const std::vector<std::string> ids = {"inter-1", "inter-2", "inter-3", "inter-1", "inter-2"};
    // Waits in seconds after each failure: after three alternates the delay starts again at 1,
    // together with the first id. The 5 seconds with the clock stopped do not show in the gap of
    // 4, because the retry and the recorded times both stood still.
    const std::vector<double> gaps = {1, 2, 4, 1};
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].second, engine::elided(ids[i])) << i;
        if (i == 0) continue;
        // Each failure arrives kLoadFrames after its request; the retry waits on from there.
        EXPECT_NEAR(requests[i].first - requests[i - 1].first, gaps[i - 1] + kLoadFrames / 60.0, 0.02) << i;
    }
    // One failed load writes two lines, the reason in words and the bare error code, so each is
    // counted five times.
    EXPECT_EQ(
        log.count("Interstitial Ad Failed to load, Reason: NoFill: No ad is available for this ad unit"), 5);
    EXPECT_EQ(log.count("Interstitial failed to load with error code: NoFill"), 5);
    EXPECT_FALSE(mediation().isInterstitialAdReady);
}

TEST_F(MaxMediationTest, EveryFullScreenFormatRetriesWithTheNextAlternateAndShowsTheIdThatFilled) {
    struct Case {
        platform::AdFormat format;
        std::string loadedLine;
        std::string failureLines[2];
        // These two functions hide which flag and which show method belong to a format, so that
        // one loop body serves all three.
        std::function<bool(MaxMediation&)> ready;
        std::function<void(MaxMediation&)> show;
        std::string shown;
    };
    const Case cases[] = {
        {platform::AdFormat::Interstitial,
         "Interstitial loaded",
         {"Interstitial Ad Failed to load, Reason: AdLoadFailed: The ad network failed to load an ad",
          "Interstitial failed to load with error code: AdLoadFailed"},
         [](MaxMediation& m) { return m.isInterstitialAdReady; },
         [](MaxMediation& m) { m.ShowInterstitialAd(); },
         std::string("ads interstitial show requested: ") + engine::elided("inter-2")},
        {platform::AdFormat::Rewarded,
         "Max Rewarded ad loaded",
         {"Max Rewarded failed to load with error Reason: AdLoadFailed: The ad network failed to load an ad",
          "Max Rewarded failed to load with error code: AdLoadFailed"},
         [](MaxMediation& m) { return m.isRewardedAdReady; },
         [](MaxMediation& m) { m.ShowRewardedAd(nullptr, nullptr); },
         std::string("ads rewarded show requested: ") + engine::elided("rewarded-2")},
        {platform::AdFormat::AppOpen,
         "AppOpen loaded",
         {"AppOpen Ad Failed to load, Reason: AdLoadFailed: The ad network failed to load an ad",
          "AppOpen failed to load with error code: AdLoadFailed"},
         [](MaxMediation& m) { return m.isAppOpenAdReady; },
         [](MaxMediation& m) { m.ShowAdIfReady(); },
         std::string("ads app-open show requested: ") + engine::elided("appopen-2")},
    };
    // Copied before the loop and put back for each case; otherwise a format set to fail would go
    // on failing while the next one is tested.
    const platform::MediationSettings filling = settings.ads.mediation;
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::adFormatName(c.format));
        log.clear();
        settings.ads.mediation = filling;
        // Only the first load fails, so the retry moves to the second alternate and that one
        // fills.
        settings.ads.mediation.of(c.format).failFirst = 1;
        settings.ads.mediation.of(c.format).errorCode = platform::AdErrorCode::AdLoadFailed;
        restart();
        boot({}, false);
        // Covers the first failure, the retry one second later and the load that then succeeds.
        stepSeconds(1.5);
        MaxMediation& m = mediation();
        // Without a ready ad the show below would mean something else, so the test stops here
        // instead.
        ASSERT_TRUE(c.ready(m));
        EXPECT_EQ(log.count(c.failureLines[0]), 1);
        EXPECT_EQ(log.count(c.failureLines[1]), 1);
        EXPECT_EQ(log.count(c.loadedLine), 1);
        // The ad filled on the second alternate, and that is the one shown.
        c.show(m);
        EXPECT_EQ(traced(c.shown), 1);
    }
}

TEST_F(MaxMediationTest, AnInterstitialRunsItsEventsAndReportsItsRevenue) {
    boot();
    // Otherwise an app-open ad would come up over the interstitial and add its own events to the
    // two counters.
    setFlag("show_appopen_after_interstitial", "false");
    MaxMediation& m = mediation();
    int shown = 0, closed = 0;
    m.FullScreenAd_Shown.add([&] { ++shown; });
    m.FullScreenAd_Closed.add([&] { ++closed; });
    ASSERT_TRUE(m.isInterstitialAdReady);
    m.ShowInterstitialAd();
    EXPECT_EQ(shown, 1) << "raised as the show is asked";
    // The display comes frames after the request, so the showing flag is read only now.
    stepFrames(2);
    EXPECT_TRUE(m.isShowingInterstitial);
    EXPECT_TRUE(m.AnyFullScreenAdShowing_Max());
    EXPECT_EQ(shown, 2) << "and again when it is displayed";
    auto paid = impressions();
    ASSERT_EQ(paid.size(), 1u);
    // The six parameters are compared as an array, so their order is part of the contract with
    // analytics. The revenue goes out as a number and not as text.
    EXPECT_EQ(paid[0], nlohmann::json::parse(R"([{"name": "ad_platform", "value": "AppLovin"},
        {"name": "ad_source", "value": "Test Network"}, {"name": "ad_unit_name", "value": "inter-1"},
        {"name": "ad_format", "value": "INTER"}, {"name": "value", "value": 0.001},
        {"name": "currency", "value": "USD"}])"));
    watchToTheEnd();
    EXPECT_FALSE(m.isShowingInterstitial);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(
        logged({"Max Interstitail Ad Showing", "Max Interstitial Displayed", "Max Interstitial dismissed",
                "Load Interstital for Max Interstitail called", "Interstitial loaded"}),
        (std::vector<std::string>{"Load Interstital for Max Interstitail called", "Interstitial loaded",
                                  "Max Interstitail Ad Showing", "Max Interstitial Displayed",
                                  "Max Interstitial dismissed",
                                  "Load Interstital for Max Interstitail called", "Interstitial loaded"}))
        << "closed, it loads the next one";
    EXPECT_TRUE(m.isInterstitialAdReady);

    sdk().behaviour().interstitial.displayFails = true;
    m.ShowInterstitialAd();
    stepFrames(2);
    EXPECT_EQ(log.count("Interstitial failed to display with error code: AdDisplayFailed"), 1);
    EXPECT_FALSE(m.isShowingInterstitial);
    // A failed display raises the closed event as well, so a listener that waits for the ad to end
    // is not left waiting.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(impressions().size(), 1u) << "nothing displayed, nothing paid";

    m.isInterstitialAdReady = true;  // the flag says ready, the SDK has nothing
    stepFrames(1);
    log.clear();
    // An id that was never loaded makes the flag and the SDK disagree. The adapter believes the
    // SDK: it logs the refusal and asks for a load in place of a show.
    m.InterstitialAdUnitId = "not-loaded";
    m.ShowInterstitialAd();
    EXPECT_EQ(logged({"Called Show Max Interstitail Ad But Not Loaded",
                      "Load Interstital for Max Interstitail called"}),
              (std::vector<std::string>{"Called Show Max Interstitail Ad But Not Loaded",
                                        "Load Interstital for Max Interstitail called"}));
    // A blank id is refused before the SDK is asked; the message for it names _BannerAdId although
    // this is the interstitial's path.
    m.InterstitialAdUnitId = " ";
    m.ShowInterstitialAd();
    EXPECT_TRUE(log.contains("_BannerAdId is IsNullOrWhiteSpace"));
}

TEST_F(MaxMediationTest, AppOpenAdsAppearOnlyAtStartUpAfterAnInterstitialAndBackInTheForeground) {
    // At start-up: the first app-open ad that loads inside the window is shown when its flag is on.
    AdsLayout startup;
    startup.appOpenAtStartup = true;
    boot(startup);
    EXPECT_FALSE(mediation().CanShowAppOpenAtStartup) << "the window closes at that first load";
    EXPECT_EQ(traced(std::string("ads app-open show requested: ") + engine::elided("appopen-1")), 1);
    watchToTheEnd();

    // Loaded only after the window closed: it waits for another occasion.
    settings.ads.mediation.appOpen.loadFrames = 4 * 60;
    // Forgets the show from the first half, so the counts below begin at 0.
    engine.transcript().clear();
    restart();
    boot(startup);
    stepSeconds(4);
    EXPECT_TRUE(mediation().isAppOpenAdReady);
    EXPECT_EQ(traced("ads app-open show requested"), 0);

    // One second of real time after an interstitial is displayed, even with the game paused.
    mediation().ShowInterstitialAd();
    stepFrames(2);
    // Stopped only once the ad is displayed; if the delay ran in game time, the app-open ad would
    // never come.
    engine.clock().setTimeScale(0);
    // 0.9 seconds and the two frames before them stay under one second; the further 0.15 goes past
    // it.
    stepSeconds(0.9);
    EXPECT_EQ(traced("ads app-open show requested"), 0);
    stepSeconds(0.15);
    EXPECT_EQ(traced(std::string("ads app-open show requested: ") + engine::elided("appopen-1")), 1);
    engine.clock().setTimeScale(1);
    watchToTheEnd();

    // Back from the background, whatever the flags say.
    mediation().ShowAdIfReady();  // nothing loaded: only a load
    // Outlasts the four-second load that the call above started, so that an ad is ready for the
    // return to the foreground.
    stepSeconds(5);
    // Both flags are set against the ad on purpose: coming back to the foreground does not go
    // through the placement flags.
    setFlag("disable_all_ads", "true");
    setFlag("show_appopen_after_interstitial", "false");
    engine.setPaused(true);
    // Still the 1 from after the interstitial: going to the background asks for nothing, and only
    // the return below adds the second.
    EXPECT_EQ(traced("ads app-open show requested"), 1);
    engine.setPaused(false);
    EXPECT_EQ(traced("ads app-open show requested"), 2);
}

TEST_F(MaxMediationTest, WithItsFlagOffNoAppOpenFollowsAnInterstitial) {
    boot();
    setFlag("show_appopen_after_interstitial", "false");
    mediation().ShowInterstitialAd();
    // Past the one-second mark at which the app-open ad would otherwise have followed.
    stepSeconds(1.5);
    EXPECT_EQ(traced("ads app-open show requested"), 0);
    // An ad was ready the whole time, so it was the flag that held it back and not a missing load.
    EXPECT_TRUE(mediation().isAppOpenAdReady);
}

TEST_F(MaxMediationTest, BannerSlotsAreCreatedAtTheirPositionAdaptiveOnesCentredInTheirRow) {
    struct Case {
        // Held as JSON because a layout can give a name or a bare number; the last two rows use
        // numbers that match no position or size.
        nlohmann::json position;
        nlohmann::json size;
        std::string created;  // the transcript's line, or empty when nothing is created
        // Expected in the slot's _banner_position. Only banner sizes fill it; a medium rectangle
        // leaves it at 0 and sets the view position instead.
        int bannerPosition;
        int viewPosition;
    };
    // A plain banner keeps its corner, while an adaptive one moves to the middle of its row:
    // BottomLeft becomes BottomCenter, stored as 7, and CenterLeft becomes Centered, stored as 3.
    // The unknown position 12 falls back to TopLeft, but the unknown size 7 creates nothing.
    const Case cases[] = {
        {"TopLeft", "Banner",
         std::string("banner ") + engine::elided("banner-top-left") + " created at TopLeft", 0, 0},
        {"BottomRight", "Banner",
         std::string("banner ") + engine::elided("banner-top-left") + " created at BottomRight", 8, 0},
        {"BottomLeft", "Adaptive",
         std::string("banner ") + engine::elided("banner-top-left") + " created at BottomCenter", 7, 0},
        {"TopRight", "Adaptive",
         std::string("banner ") + engine::elided("banner-top-left") + " created at TopCenter", 1, 0},
        {"CenterLeft", "Adaptive",
         std::string("banner ") + engine::elided("banner-top-left") + " created at Centered", 3, 0},
        {"CenterRight", "MediumRectangle",
         std::string("medium rectangle ") + engine::elided("banner-top-left") + " created at CenterRight", 0,
         5},
        {12, "Banner", std::string("banner ") + engine::elided("banner-top-left") + " created at TopLeft", 0,
         0},
        {"TopLeft", 7, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.dump() + " " + c.size.dump());
        engine.transcript().clear();
        log.clear();
        restart();
        AdsLayout layout;
        // Replaces the fixture's usual slots with one, so index 0 is the slot under test.
        layout.banners = {{c.position, c.size}};
        boot(layout);
        const _bannerAd& slot = mediation()._BannerAdUnit[0];
        EXPECT_EQ(slot._banner_position, c.bannerPosition);
        EXPECT_EQ(slot._adviewposition, c.viewPosition);
        if (c.created.empty()) {
            EXPECT_TRUE(log.contains("Nothing _BannerAdUnit[index].bannerSize"));
            EXPECT_EQ(traced("created at"), 0);
        } else {
            EXPECT_EQ(traced(c.created), 1);
        }
        EXPECT_EQ(
            traced(std::string("banner ") + engine::elided("banner-top-left") + " background #000000FF"), 1)
            << "every slot, created or not";
        // The parameter is true for any size other than a plain banner, which includes the medium
        // rectangle, and it is not sent at all when nothing is created.
        const bool adaptive = c.size != "Banner";
        EXPECT_EQ(traced(std::string("extra parameter adaptive_banner = ") + (adaptive ? "true" : "false")),
                  c.created.empty() ? 0 : 1);
    }
}

TEST_F(MaxMediationTest, BannerRequestsReportWhyTheyAreRefused) {
    boot();
    MaxMediation& m = mediation();
    struct Case {
        std::function<void()> request;
        std::vector<std::string> lines;
    };
    // The rows run in this order on one adapter and some leave their change behind: slot 1 keeps
    // its empty id, and the last row clears the id list for good. A new row that needs the ids
    // belongs before it.
    const Case cases[] = {
        {[&] { m.Show_BannerAd(5); }, {"_Banner Show called", "_bannerViews 5 is Out of bound"}},
        {[&] { m.Hide_BannerAd(-1); }, {"_Banner Hide called", "_bannerViews -1 is Out of bound"}},
        {[&] { m.Destroy_BannerAd(3); }, {"_Banner Destroy Called", "_bannerViews 3 is Out of bound"}},
        {[&] { m.Load_BannerAd(9); }, {"_bannerViews 9 is Out of bound"}},
        {[&] {
             m._BannerAdId[1] = std::string(" ");  // a literal trips GCC 12's false -Wrestrict at -O3
             m.Show_BannerAd(1);
         },
         {"_BannerAdId is IsNullOrWhiteSpace", "CanShowBanner is False"}},
        {[&] {
             m._BannerAdId[1] = "";
             m.Load_BannerAd(1);
         },
         {"_BannerAdId at index1 is string.Empty"}},
        {[&] {
             // Set and taken back within the row, so the mark does not reach the next one.
             m._bannerShowingForAllADs[0] = true;
             m.Show_BannerAd(0);
             m._bannerShowingForAllADs[0] = false;
         },
         {"_bannerShowingForAllADs Trueis true", "CanShowBanner is False"}},
        {[&] {
             m._BannerAdId.clear();
             m.Hide_BannerAd(0);
         },
         {"_Banner Hide called", "_BannerAdId is null"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        // Cleared for each row because the whole log is compared: an extra line fails just as a
        // missing one does.
        log.clear();
        c.request();
        EXPECT_EQ(logTexts(), c.lines);
    }
}

TEST_F(MaxMediationTest, BannersHiddenBehindAFullScreenAdComeBackHalfASecondAfterItClosesUnlessAnotherIsUp) {
    boot();
    MaxMediation& m = mediation();
    m.Show_BannerAd(0);
    m.Show_BannerAd(2);
    // Slot 1 stays unshown on purpose, to prove below that it is not marked for coming back.
    ASSERT_TRUE(m._bannerShowing[0] && m._bannerShowing[2]);
    auto visible = [&] {
        std::vector<std::string> ids;
        for (const auto& v : sdk().screen().views)
            if (v.visible) ids.push_back(v.adUnitId);
        return ids;
    };
    // The ids come in the order in which the SDK's screen lists its views, which is not the order
    // of the slots.
    EXPECT_EQ(visible(), (std::vector<std::string>{"banner-bottom-left", "banner-top-left"}));

    controller().HideActiveBanners_All();
    EXPECT_TRUE(visible().empty());
    // Only banners that were visible are marked. The marks are the adapter's memory of what to
    // bring back later.
    EXPECT_TRUE(m._bannerShowingForAllADs[0] && m._bannerShowingForAllADs[2]);
    EXPECT_FALSE(m._bannerShowingForAllADs[1]);
    m.ShowInterstitialAd();
    stepFrames(2);
    EXPECT_EQ(traced("app-open show requested"), 0);
    stepSeconds(1.1);  // the app-open ad comes over the interstitial
    // Two full-screen ads lie on top of each other, so closing one does not yet free the screen.
    ASSERT_EQ(sdk().screen().fullScreen.size(), 2u);
    ASSERT_TRUE(sdk().closeFullScreenAd());  // the app-open ad closes; the interstitial is still up
    // Past the half second after which banners return. The attempt is made and refused, because
    // the interstitial still covers the screen.
    stepSeconds(0.6);
    EXPECT_TRUE(
        log.contains("AnyFullScreenAdShowing_Max returned False, means Any Full Screen Ad Already Active"));
    EXPECT_TRUE(visible().empty());
    // Once the interstitial has closed too, the next attempt succeeds.
    watchToTheEnd();
    EXPECT_FALSE(m.AnyFullScreenAdShowing_Max());
    EXPECT_EQ(visible(), (std::vector<std::string>{"banner-bottom-left", "banner-top-left"}));
    // The marks are cleared with the return; a mark left standing would make Show_BannerAd refuse
    // that slot.
    EXPECT_FALSE(m._bannerShowingForAllADs[0] || m._bannerShowingForAllADs[2]);
}

TEST_F(MaxMediationTest, EachPaidBannerImpressionIsReportedOnceInEveryBuild) {
    boot();
    // Switched off to show that revenue reports do not depend on debug mode.
    AdsController::DebugMode = false;
    controller().ShowBannerAd_Max(0);
    controller().ShowBannerAd_Max(1);
    controller().ShowBannerAd_Max(3);  // a fourth slot does not exist: refused, not counted
    stepFrames(3);
    EXPECT_EQ(log.count("Banner ad revenue paid"), 2);
    auto paid = impressions();
    ASSERT_EQ(paid.size(), 2u);
    // Index 2 holds the ad unit and index 3 the format, in the same order as for an interstitial.
    EXPECT_EQ(paid[0][2]["value"], "banner-top-left");
    EXPECT_EQ(paid[0][3]["value"], "BANNER");
    EXPECT_EQ(paid[1][2]["value"], "banner-top-right");
}

TEST_F(MaxMediationTest, AMediumRectangleSlotLoadsShowsAndHidesAsOne) {
    AdsLayout layout;
    // Added after the fixture's three banner slots, so the rectangle has index 3.
    layout.banners.emplace_back("Centered", "MediumRectangle");
    boot(layout);
    MaxMediation& m = mediation();
    ASSERT_TRUE(m._bannerLoaded[3]);
    m.Show_BannerAd(3);
    stepFrames(2);
    EXPECT_EQ(traced(std::string("medium rectangle ") + engine::elided("mrec") + " shown"), 1);
    EXPECT_EQ(impressions().back()[3]["value"], "MREC");
    m.Hide_BannerAd(3);
    EXPECT_EQ(traced(std::string("medium rectangle ") + engine::elided("mrec") + " hidden"), 1);
    m.Destroy_BannerAd(3);
    EXPECT_EQ(traced(std::string("medium rectangle ") + engine::elided("mrec") + " destroyed"), 1);
    // Destroying a slot also resets its loaded flag, so it no longer counts as ready.
    EXPECT_FALSE(m._bannerLoaded[3]);
}

TEST_F(MaxMediationTest, ARewardedAdAndAnAppOpenAdWriteTheirEventsInOrder) {
    boot();
    MaxMediation& m = mediation();
    // A filter for logged(), which returns the matching lines in the order they were written;
    // lines outside the list are ignored.
    const std::vector<std::string> rewardedLines = {"Max Rewarded ad displayed",
                                                    "Max Rewarded ad clicked",
                                                    "Rewarded ad received reward",
                                                    "Rewarded ad dismissed",
                                                    "Max Rewarded ad loaded",
                                                    "Max Rewarded ad failed to display with error code: "
                                                    "AdDisplayFailed"};
    log.clear();
    int rewarded = 0;
    // The failure callback may be null, and the calls further down leave out both.
    m.ShowRewardedAd([&] { ++rewarded; }, nullptr);
    stepFrames(3);
    // An ASSERT, since the expected clicked line can only come from an ad that is really on the
    // screen.
    ASSERT_TRUE(sdk().clickFullScreenAd());
    watchToTheEnd();
    EXPECT_EQ(rewarded, 1);
    // Changed after the first ad has ended and the next has loaded, so the second show finds an ad
    // and fails only at its display.
    sdk().behaviour().rewarded.displayFails = true;
    m.ShowRewardedAd(nullptr, nullptr);
    stepFrames(3);
    // "Max Rewarded ad loaded" stands once, between the dismissal and the failure: it is the
    // reload that follows the first ad.
    EXPECT_EQ(logged(rewardedLines),
              (std::vector<std::string>{
                  "Max Rewarded ad displayed", "Max Rewarded ad clicked", "Rewarded ad received reward",
                  "Rewarded ad dismissed", "Max Rewarded ad loaded",
                  "Max Rewarded ad failed to display with error code: AdDisplayFailed"}));

    log.clear();
    m.ShowAdIfReady();
    watchToTheEnd();
    // An app-open ad announces its show with the same line as an interstitial; displayed,
    // dismissed and loaded have texts of their own.
    EXPECT_EQ(logged({"Max Interstitail Ad Showing", "Max AppOpen Displayed", "Max AppOpen dismissed",
                      "Load AppOpen for Max Interstitail called", "AppOpen loaded"}),
              (std::vector<std::string>{"Max Interstitail Ad Showing", "Max AppOpen Displayed",
                                        "Max AppOpen dismissed", "Load AppOpen for Max Interstitail called",
                                        "AppOpen loaded"}));
}

TEST_F(MaxMediationTest, RequestsWithoutAnIdOrWithAppOpenSwitchedOffReportWhy) {
    boot();
    MaxMediation& m = mediation();
    struct Case {
        std::function<void()> request;
        std::vector<std::string> lines;
    };
    // The rows build on each other: a changed id, switch or list stays changed for those that
    // follow.
    const Case cases[] = {
        {[&] {
             m.RewardedAdUnitId = "";
             m.LoadRewardedAd();
             m.ShowRewardedAd(nullptr, nullptr);
         },
         {"RewardedInterstitialID is IsNullOrWhiteSpace", "RewardedInterstitialID is IsNullOrWhiteSpace"}},
        {[&] {
             m.AppOpenAdUnitId = std::string(" ");
             m.LoadAppOpen();
             m.ShowAdIfReady();
         },
         {"Max_AppOpen is IsNullOrWhiteSpace", "_BannerAdId is IsNullOrWhiteSpace"}},
        {[&] {
             // A good id is put back first, so the refusal can come only from the switch.
             m.AppOpenAdUnitId = "appopen-1";
             m.CanShowAppOpen = false;
             m.LoadAppOpen();
             m.ShowAdIfReady();
         },
         {"CanShowAppOpen =false", "CanShowAppOpen =false"}},
        {[&] {
             // With the slots gone, each banner method has to stop before it indexes into the
             // list.
             m._BannerAdUnit.clear();
             m.Show_BannerAd(0);
             m.Hide_BannerAd(0);
             m.Destroy_BannerAd(0);
         },
         {"_BannerAdUnit is Null", "CanShowBanner is False", "_Banner Hide called", "_BannerAdUnit 0 is Null",
          "_Banner Destroy Called", "_BannerAdUnit 0 is Null"}},
        {[&] {
             // Hiding the active banners writes its opening line first and then stops at the empty
             // id list.
             m._BannerAdId.clear();
             m.HideActiveBanners();
         },
         {"HideActiveBanners", "_BannerAdId is null"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        log.clear();
        c.request();
        EXPECT_EQ(logTexts(), c.lines);
    }
    EXPECT_EQ(traced("ads rewarded load requested:  "), 0) << "no blank id reaches the SDK";
}

TEST_F(MaxMediationTest, BannerLoadsMarkEverySlotOfTheirId) {
    // The first banner load fails and later ones fill, so the failure line is expected once and
    // every slot must still end up loaded.
    settings.ads.mediation.banner.failFirst = 1;
    settings.ads.banners[1].android = "banner-top-left";  // two slots share an id
    restart();
    boot();
    MaxMediation& m = mediation();
    EXPECT_EQ(log.count("Banner failed to load with error code: NoFill"), 1);
    EXPECT_EQ(log.count("Banner loaded"), 2) << "three slots, two ids: one line per load";
    // A load is reported by ad unit id: the one for the shared id marks slots 0 and 1 together,
    // and slot 2 has its own.
    EXPECT_TRUE(m._bannerLoaded[0] && m._bannerLoaded[1] && m._bannerLoaded[2]);
}

}  // namespace
