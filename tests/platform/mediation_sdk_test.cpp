// The mediation SDK's stand-in as the ads layer sees it: every outcome an
// event frames after its cause, set by the behaviour settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/elided_text.h"
#include "platform/mediation_sdk.h"
#include "support/engine_fixture.h"

using platform::AdError;
using platform::AdErrorCode;
using platform::AdFormat;
using platform::AdInfo;
using platform::AdViewPosition;
using platform::MediationSdk;

namespace {

// The short delays set here let tests count frames exactly: three to start, two before an event,
// five for a load, and one second for a shown ad. A test changes `settings` before it calls make()
// or started(), and goes through behaviour() for an SDK that is already running.
class MediationSdkTest : public testing_support::EngineFixture {
  protected:
    MediationSdkTest() {
        settings.ads.sdkKey = "secret-sdk-key";
        auto& m = settings.ads.mediation;
        // started() steps this many frames, and loadOne() steps as many as loadFrames below. The
        // waits in the tests are written as plain numbers built from these values, so a change
        // here means changing them too.
        m.initializeFrames = 3;
        m.eventFrames = 2;
        m.networkName = "Test Network";
        for (auto f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner,
                       AdFormat::MediumRectangle}) {
            m.of(f).loadFrames = 5;
            m.of(f).showSeconds = 1;
        }
    }
    MediationSdk& make() {
        // The new SDK is built first and the old one destroyed after it, so a reference from an
        // earlier make() or started() is dead from here on. Listeners added to the old SDK are
        // gone too, which is why record() is called again for a new one.
        sdk = std::make_unique<MediationSdk>(settings);
        return *sdk;
    }
    // Makes the SDK and waits for it to be up.
    MediationSdk& started() {
        make().initializeSdk();
        stepFrames(3);
        // A non-fatal check, because gtest's ASSERT macros need a function that returns void and
        // this one returns a reference.
        EXPECT_TRUE(sdk->isInitialized());
        return *sdk;
    }
    // Records every event of a full-screen format, in order, as "event id".
    void record(platform::FullScreenAds& ads) {
        // All the listeners append to one list, so a test that compares the whole list checks the
        // order across kinds of event and that nothing extra arrived. Failures also carry the name
        // of their error code, and revenue carries the format and network, as in "revenue inter
        // INTER Test Network".
        ads.loaded.add([this](const std::string& id, const AdInfo&) { events.push_back("loaded " + id); });
        ads.loadFailed.add([this](const std::string& id, const AdError& e) {
            events.push_back("load failed " + id + " " + platform::adErrorCodeName(e.code));
        });
        ads.displayed.add(
            [this](const std::string& id, const AdInfo&) { events.push_back("displayed " + id); });
        ads.displayFailed.add([this](const std::string& id, const AdError& e, const AdInfo&) {
            events.push_back("display failed " + id + " " + platform::adErrorCodeName(e.code));
        });
        ads.hidden.add([this](const std::string& id, const AdInfo&) { events.push_back("hidden " + id); });
        ads.clicked.add([this](const std::string& id, const AdInfo&) { events.push_back("clicked " + id); });
        ads.rewardReceived.add([this](const std::string& id, const platform::AdReward&, const AdInfo&) {
            events.push_back("reward " + id);
        });
        ads.revenuePaid.add([this](const std::string& id, const AdInfo& info) {
            events.push_back("revenue " + id + " " + info.adFormat + " " + info.networkName);
        });
    }
    // Loads one ad of `ads` and waits for it.
    void loadOne(platform::FullScreenAds& ads, const std::string& id) {
        ads.load(id);
        // Equal to loadFrames. The load also leaves "loaded <id>" in `events` when the ads are
        // being recorded, so tests clear the list before they show the ad.
        stepFrames(5);
        // A failed ASSERT leaves only this helper; the calling test carries on, so its later
        // failures may stem from this one.
        ASSERT_TRUE(ads.isReady(id));
    }

    int traced(const std::string& part) {
        int n = 0;
        // Adds one for a line that holds the part, however often it occurs within that line. The
        // result is a count of lines, which lets a test tell a request logged once from one logged
        // twice.
        for (const auto& line : engine.transcript().lines()) n += line.find(part) != std::string::npos;
        return n;
    }

    // Declared before `sdk`, so it is destroyed after the SDK that was made from it.
    platform::Settings settings;
    std::unique_ptr<MediationSdk> sdk;
    std::vector<std::string> events;
};

TEST_F(MediationSdkTest, StartsWithANotificationFramesLaterAndNeverWithoutAKey) {
    auto& s = make();
    int notified = 0;
    s.initialized.add([&] { ++notified; });
    s.initializeSdk();
    EXPECT_FALSE(s.isInitialized()) << "never inside the call";
    // Two of the three start frames: one short of the notification. The single frame below
    // completes them.
    stepFrames(2);
    EXPECT_EQ(notified, 0);
    stepFrames(1);
    EXPECT_TRUE(s.isInitialized());
    EXPECT_EQ(notified, 1);
    // Asking again while the SDK already runs still raises the notification, so the count goes
    // from 1 to 2. Code that waits for it after a repeated request does not hang.
    s.initializeSdk();
    stepFrames(3);
    EXPECT_EQ(notified, 2) << "every request is answered";
    for (const auto& line : engine.transcript().lines())
        EXPECT_EQ(line.find("secret-sdk-key"), std::string::npos) << "the key is a secret: " << line;

    // The key is cleared before make(), which builds a second SDK and destroys the one behind `s`;
    // `s` must not be used below.
    settings.ads.sdkKey.clear();
    auto& keyless = make();
    keyless.initializeSdk();
    // Well past the three frames a start takes, so a late start would show up here.
    stepFrames(10);
    EXPECT_FALSE(keyless.isInitialized());
    EXPECT_TRUE(
        log.contains("The mediation SDK cannot start: the SDK key (ads.sdkKey in settings) is empty"));
}

TEST_F(MediationSdkTest, LoadsSucceedFailWithTheirCodeOrFailTheFirstAttempts) {
    // One row sets the behaviour of the interstitials, the network and whether the SDK is started,
    // and lists what three loads in a row should report.
    struct Case {
        const char* what;
        bool fills;
        // How many loads fail before the first one succeeds, counted over the whole format and not
        // per id: with 2, the loads of a and b fail and c is filled.
        int failFirst;
        bool online;
        bool initialise;
        std::vector<std::string> outcomes;  // of three loads, one after the other
    };
    const Case cases[] = {
        {"fills", true, 0, true, true, {"loaded a", "loaded b", "loaded c"}},
        {"no fill",
         false,
         0,
         true,
         true,
         {"load failed a NetworkTimeout", "load failed b NetworkTimeout", "load failed c NetworkTimeout"}},
        {"first two fail",
         true,
         2,
         true,
         true,
         {"load failed a NetworkTimeout", "load failed b NetworkTimeout", "loaded c"}},
        {"offline",
         true,
         0,
         false,
         true,
         {"load failed a NoNetwork", "load failed b NoNetwork", "load failed c NoNetwork"}},
        {"not started",
         true,
         0,
         true,
         false,
         {"load failed a SdkNotInitialized", "load failed b SdkNotInitialized",
          "load failed c SdkNotInitialized"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // Written to the settings before the SDK is made below, so a row begins with a new SDK and
        // its own count of failed attempts.
        settings.ads.mediation.interstitial.fills = c.fills;
        settings.ads.mediation.interstitial.failFirst = c.failFirst;
        // Set for all rows, though only loads that reach the fill decision report it. The offline
        // row gets NoNetwork and the one without a start gets SdkNotInitialized instead.
        settings.ads.mediation.interstitial.errorCode = AdErrorCode::NetworkTimeout;
        // The device belongs to the fixture's engine and outlives the SDK of one row. It is
        // therefore set both ways; otherwise the offline row would leave the next row without a
        // network.
        engine.device().overrideReachability(c.online ? engine::Reachability::ViaLocalAreaNetwork
                                                      : engine::Reachability::NotReachable);
        // The offline row goes through started() as well, so it also shows that starting up works
        // without a network.
        auto& s = c.initialise ? started() : make();
        record(s.interstitials());
        for (const char* id : {"a", "b", "c"}) {
            s.interstitials().load(id);
            // Right after load("b") the last event must still be the one for a. Looking for a
            // single letter works because none of the expected texts for a contains a b, and none
            // for b contains a c. The letter a does occur in "loaded", but at that point the list
            // is empty.
            EXPECT_TRUE(events.size() < 3 && (events.empty() || events.back().find(id) == std::string::npos))
                << "nothing inside the call";
            stepFrames(5);
        }
        EXPECT_EQ(events, c.outcomes);
        // Only c is asked about, as the last load: it is ready in the rows "fills" and "first two
        // fail" and in no other.
        EXPECT_EQ(s.interstitials().isReady("c"), c.outcomes.back() == "loaded c");
    }
}

TEST_F(MediationSdkTest, AShownAdIsUsedUpDisplaysPaysAndClosesByItselfAfterItsTimeInRealTime) {
    auto& s = started();
    record(s.interstitials());
    loadOne(s.interstitials(), "inter");
    // Drops "loaded inter", so that the comparison below holds only what showing the ad caused.
    events.clear();
    s.interstitials().show("inter");
    // The ad is spent inside the call to show(), and it is on the screen at once as well. Only the
    // events wait for their two frames, so game code must not take "displayed" as the moment the
    // ad appears.
    EXPECT_FALSE(s.interstitials().isReady("inter"));
    ASSERT_NE(s.screen().top(), nullptr);
    EXPECT_EQ(s.screen().top()->adUnitId, "inter");
    EXPECT_TRUE(events.empty());
    stepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed inter", "revenue inter INTER Test Network"}));
    // With a time scale of 0 a countdown in game time would stand still and the checks below would
    // fail. A game that pauses itself behind an ad relies on this.
    engine.clock().setTimeScale(0);  // the countdown runs in real time
    stepSeconds(0.5);
    // Half of the one second has passed; the margin leaves room for a few frames of difference.
    EXPECT_NEAR(s.screen().top()->secondsLeft, 0.5, 0.05);
    // Together with the 0.5 above this makes 1.05 seconds, just over the ad's length. The ad
    // leaves the screen first, and its "hidden" event follows two frames later.
    stepSeconds(0.55);
    EXPECT_EQ(s.screen().top(), nullptr);
    stepFrames(2);
    EXPECT_EQ(events.back(), "hidden inter");

    // The one loaded ad was used up above, so a second show without a new load has to end in an
    // event with an error code. The exact comparison also rules out a "displayed" or "revenue"
    // beside it.
    events.clear();
    s.interstitials().show("inter");
    stepFrames(2);
    EXPECT_EQ(events, std::vector<std::string>{"display failed inter FullscreenAdNotReady"});
}

TEST_F(MediationSdkTest, ARewardedAdGrantsItsRewardOnlyWhenWatchedToTheEnd) {
    auto& s = started();
    record(s.rewardedAds());

    loadOne(s.rewardedAds(), "r");
    events.clear();
    s.rewardedAds().show("r");
    // One second of ad, plus enough time for the closing events to arrive. The reward comes before
    // "hidden", so a game may settle it when the ad closes.
    stepSeconds(1.2);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed r", "revenue r REWARDED Test Network", "reward r",
                                                "hidden r"}));

    loadOne(s.rewardedAds(), "r");
    events.clear();
    s.rewardedAds().show("r");
    // Halfway through the ad, so the close below comes before the reward is earned.
    stepSeconds(0.5);
    EXPECT_TRUE(s.clickFullScreenAd());
    EXPECT_TRUE(s.closeFullScreenAd()) << "closed early by the player";
    EXPECT_FALSE(s.closeFullScreenAd()) << "nothing left on the screen";
    // Runs past the moment at which the ad would have ended by itself. A countdown that went on
    // after the early close would add "reward r" here.
    stepSeconds(1);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed r", "revenue r REWARDED Test Network", "clicked r",
                                                "hidden r"}));

    // Changed on the running SDK this time, and it holds for the ads that follow. It stays off for
    // the last part of the test too.
    s.behaviour().rewarded.grantsReward = false;
    loadOne(s.rewardedAds(), "r");
    events.clear();
    s.rewardedAds().show("r");
    stepSeconds(1.2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "reward r"), 0);
    EXPECT_EQ(events.back(), "hidden r");

    // The load still succeeds and only the display fails. The single expected event shows that a
    // failed display brings no revenue, no reward and no "hidden", so code that waits for "hidden"
    // alone would wait forever.
    s.behaviour().rewarded.displayFails = true;
    loadOne(s.rewardedAds(), "r");
    events.clear();
    s.rewardedAds().show("r");
    stepSeconds(1.2);
    EXPECT_EQ(events, std::vector<std::string>{"display failed r AdDisplayFailed"});
    EXPECT_EQ(s.screen().top(), nullptr);
}

TEST_F(MediationSdkTest, TheWindowMayTakeOverClosingAfterTheCountdown) {
    auto& s = started();
    // From here on the end of the countdown no longer removes the ad; closeFullScreenAd() has to.
    s.setClosesByItself(false);
    record(s.rewardedAds());
    loadOne(s.rewardedAds(), "r");
    events.clear();
    s.rewardedAds().show("r");
    // Three times the ad's length, to show that it stays. The time left stops at 0 and does not
    // run on to -2.
    stepSeconds(3);
    ASSERT_NE(s.screen().top(), nullptr) << "the ad waits for its close control";
    EXPECT_EQ(s.screen().top()->secondsLeft, 0);
    // The reward is granted at the end of the countdown and does not wait for the close, so it is
    // already the last event while the ad is still on the screen.
    EXPECT_EQ(events.back(), "reward r");
    EXPECT_TRUE(s.closeFullScreenAd());
    stepFrames(2);
    EXPECT_EQ(events.back(), "hidden r");
}

TEST_F(MediationSdkTest, AdViewsLoadOnceCreatedAndPayEachTimeTheyComeOnScreenLoaded) {
    auto& s = started();
    // Shared by banners and medium rectangles; the format text tells them apart in one common
    // order.
    std::vector<std::string> paid;
    s.banners().revenuePaid.add(
        [&](const std::string& id, const AdInfo& info) { paid.push_back(id + " " + info.adFormat); });
    s.mediumRectangles().revenuePaid.add(
        [&](const std::string& id, const AdInfo& info) { paid.push_back(id + " " + info.adFormat); });
    // Set before the view is created. The result is read back below as `adaptive` on the view.
    s.banners().setExtraParameter("top", "adaptive_banner", "true");
    s.banners().create("top", AdViewPosition::TopCenter);
    s.banners().setBackgroundColor("top", engine::Color{0, 0, 0, 1});
    s.banners().show("top");  // before it has loaded: nothing to pay yet
    // create() starts the load by itself: five frames for the load and two for the event make
    // seven. After four nothing is paid, and the three below complete the seven.
    stepFrames(4);
    EXPECT_TRUE(paid.empty());
    stepFrames(3);
    EXPECT_EQ(paid, std::vector<std::string>{"top BANNER"});
    // Hiding and showing a loaded view pays again without a new load, which gives the second "top
    // BANNER" below.
    s.banners().hide("top");
    s.banners().show("top");
    s.mediumRectangles().create("box", AdViewPosition::Centered);
    // Long enough for the box to load, but it has not been shown yet. Its payment comes only after
    // show() and two more frames.
    stepFrames(7);
    s.mediumRectangles().show("box");
    stepFrames(2);
    EXPECT_EQ(paid, (std::vector<std::string>{"top BANNER", "top BANNER", "box MREC"}));

    // A copy taken before the destroy below. The views stand in the order of their creation, top
    // first and box second.
    auto views = s.screen().views;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].adUnitId, "top");
    EXPECT_EQ(views[0].position, AdViewPosition::TopCenter);
    EXPECT_TRUE(views[0].adaptive && views[0].loaded && views[0].visible);
    EXPECT_EQ(views[1].format, AdFormat::MediumRectangle);

    s.banners().destroy("top");
    // After destroy() the id is unknown again, so load() is refused with a transcript line and
    // show() brings nothing back. The one view left is the box.
    s.banners().load("top");
    s.banners().show("top");
    stepFrames(10);
    EXPECT_EQ(s.screen().views.size(), 1u) << "a destroyed view does not come back";
    EXPECT_EQ(
        traced(std::string("banner ") + engine::elided("top") + " load ignored: no such view was created"),
        1);
}

TEST_F(MediationSdkTest, EveryRequestAndEventIsInTheTranscript) {
    auto& s = started();
    loadOne(s.appOpenAds(), "open");
    s.appOpenAds().show("open");
    stepSeconds(1.2);
    // The transcript holds the shortened form of an ad unit id, so the expected texts are built
    // with elided() and not with "open" itself. A part has to be found in exactly one line: a
    // missing entry and a doubled one both fail.
    for (const std::string& part :
         std::vector<std::string>{"ads start requested", "ads initialised",
                                  std::string("ads app-open load requested: ") + engine::elided("open"),
                                  std::string("ads app-open loaded: ") + engine::elided("open"),
                                  std::string("ads app-open show requested: ") + engine::elided("open"),
                                  std::string("ads app-open displayed: ") + engine::elided("open"),
                                  std::string("ads app-open revenue paid: 0.001 USD from Test Network for ") +
                                      engine::elided("open"),
                                  std::string("ads app-open closes by itself: ") + engine::elided("open"),
                                  std::string("ads app-open hidden: ") + engine::elided("open")})
        EXPECT_EQ(traced(part), 1) << part;
}

}  // namespace
