// The ads as a run of the game starts them: the program itself, headless and
// traced, on the game's own settings and start-up layout.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "ads/ads_fixture.h"
#include "app/components.h"
#include "engine/elided_text.h"
#include "support/run_program.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

// Starts the whole program with tracing on and judges the ads layer from outside, by the exit
// code, the trace text and the files the run leaves behind. A test passes its arguments to run(),
// which adds the trace switch and the temporary data folder; the output then goes to the text
// helpers, while impressions() reads the analytics file from that same folder. The last test works
// differently: it loads the start-up scenes inside the test process, so that it can look at the
// live objects instead of their trace.
const std::filesystem::path kAssets = COACHLINE_ASSET_DIR;

// Counts matches that do not overlap; pattern is a regular expression, so literal dots or brackets
// need escaping. The regex is a named local because the iterators keep pointing at it while they
// walk the text.
int countMatches(const std::string& text, const std::string& pattern) {
    std::regex re(pattern);
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

class AdsRun : public ::testing::Test {
  protected:
    testing_support::ProgramResult run(std::vector<std::string> args) {
        // Appended after the caller's own arguments, so a test names only what is special about
        // its run. The data folder has to be this fixture's, since impressions() and the log check
        // read from it.
        args.insert(args.end(), {"--trace", "--data-dir", data.path().string()});
        // A temporary configuration home keeps the settings of whoever runs the tests out of the
        // result.
        return runCoachline(args, {"XDG_CONFIG_HOME=" + config.path().string()});
    }
    // The "ad_impression" lines of the run's analytics file.
    std::vector<nlohmann::json> impressions() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            // Each line has to be a complete JSON document: parse throws on a broken or blank
            // line, which fails the test. A file that cannot be opened gives no lines and so an
            // empty result.
            auto event = nlohmann::json::parse(line);
            if (event["event"] == "ad_impression") out.push_back(event);
        }
        return out;
    }
    // The parts must appear in this order, with other output allowed between them. The ASSERT
    // leaves only this helper, so a caller carries on with its own checks after a failure.
    static void expectInOrder(const std::string& output, const std::vector<std::string>& parts) {
        size_t at = 0;
        for (const auto& part : parts) {
            size_t found = output.find(part, at);
            ASSERT_NE(found, std::string::npos)
                << "\"" << part << "\" is missing after the earlier lines in\n"
                << output;
            // Searching on from the end of the match means that a part listed twice needs two
            // occurrences in the output.
            at = found + part.size();
        }
    }
    // Every ad the run showed was paid for once: full-screen ads when displayed, ad views when they came on
    // screen.
    void expectAnImpressionForEveryShownAd(const std::string& output, int atLeast) {
        const int displayed = countMatches(output, R"( ads (interstitial|rewarded|app-open) displayed: )");
        const int fullScreenPaid =
            countMatches(output, R"( ads (interstitial|rewarded|app-open) revenue paid: )");
        // The ad views carry their unit id before "revenue paid", hence the \S+, while the
        // full-screen formats above write it after the colon.
        const int viewsPaid = countMatches(output, R"( ads (banner|medium rectangle) \S+ revenue paid: )");
        EXPECT_EQ(fullScreenPaid, displayed);
        // Without a lower bound, a run that showed nothing would pass, as 0 displayed equals 0
        // paid.
        EXPECT_GE(displayed + viewsPaid, atLeast) << output;
        auto paid = impressions();
        // The analytics file and the trace are counted separately, so an impression that reaches
        // only one of them is noticed.
        EXPECT_EQ(static_cast<int>(paid.size()), displayed + viewsPaid);
        EXPECT_EQ(countMatches(output, R"( analytics event ad_impression ad_platform="AppLovin" )"),
                  displayed + viewsPaid);
        for (const auto& event : paid) {
            // An ASSERT, because the checks below index into the array: 1 is the ad source and 5,
            // the last of six, the currency.
            ASSERT_EQ(event["parameters"].size(), 6u);
            EXPECT_EQ(event["parameters"][1]["value"], "Coachline Test Network");
            EXPECT_EQ(event["parameters"][5]["value"], "USD");
        }
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's data; files holds
    // the scripts and settings a test writes.
    TempFolder data, config, files;
};

TEST_F(AdsRun, APlainRunStartsTheSdkLoadsEveryFormatAndReportsEveryShownAd) {
    auto r = run({"--headless", "--seconds", "10"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The ids are passed through engine::elided because the trace shows them shortened. The list
    // follows one start-up: remote values first, then the SDK, the load requests, the ad views,
    // and one app-open ad from load to close.
    expectInOrder(
        r.output,
        {
            " scene \"Startup\" loaded",
            " remote-config fetch Success",
            " ads start requested",
            " ads initialised",
            std::string(" ads interstitial load requested: ") +
                engine::elided("coachline-interstitial-android-1"),
            std::string(" ads rewarded load requested: ") + engine::elided("coachline-rewarded-android-1"),
            std::string(" ads app-open load requested: ") + engine::elided("coachline-app-open-android-1"),
            std::string(" ads banner ") + engine::elided("coachline-banner-top-left-android") +
                " created at TopLeft",
            std::string(" ads medium rectangle ") + engine::elided("coachline-medium-rectangle-android") +
                " created at Centered",
            std::string(" ads app-open loaded: ") + engine::elided("coachline-app-open-android-1"),
            // The first app-open ad of the start-up window is shown.
            std::string(" ads app-open displayed: ") + engine::elided("coachline-app-open-android-1"),
            " analytics event ad_impression ",
            std::string(" ads app-open closes by itself: ") + engine::elided("coachline-app-open-android-1"),
        });
    EXPECT_EQ(r.output.find(" error "), std::string::npos) << r.output;
    // The SDK key and the ad unit ids are values of the deployment: never in the trace or the log in full.
    std::ifstream logFile(data.path() / "coachline.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // The ids come from the settings file itself, so a changed id is checked without touching this
    // test.
    const nlohmann::json ads = nlohmann::json::parse(std::ifstream(kAssets / "settings.json"))["ads"];
    std::vector<std::string> secrets = {ads["sdkKey"]};
    for (const auto& banner : ads["banners"])
        secrets.insert(secrets.end(), {banner["android"], banner["ios"]});
    for (const char* format : {"interstitial", "rewarded", "appOpen"})
        for (const auto& id : ads[format]["android"]) secrets.push_back(id);
    // An empty id in the settings would fail here, since find reports an empty string at position
    // 0.
    for (const std::string& secret : secrets) {
        EXPECT_EQ(r.output.find(secret), std::string::npos) << secret;
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
    expectAnImpressionForEveryShownAd(r.output, 1);
}

TEST_F(AdsRun, AScriptedRunShowsEveryFormatAndClosesARewardedAdEarly) {
    auto settings = files.write("settings.json", R"({"debug": {"adsDebugMode": true}})");
    // The waits carry the logic. 1.5 seconds outlast the one-second delay before an app-open ad
    // follows the interstitial. The first rewarded ad is closed after 1 second and must give
    // nothing; that check has to precede the second show, which runs for 9 seconds and does give
    // the reward.
    auto script = files.write("ads.txt", R"(# every format of the ads layer, as the screens ask for them
load Startup
wait 6
call callads.show_top_banner
call callads.show_bottom_left
call AdsController.ShowBannerAd_Max 3
call callads.show_simple_inter
wait 1.5
expect trace ads app-open displayed
wait 6
expect trace info Max Interstitial dismissed
call AdsController.Test_ShowReward_Max
wait 1
ad close
wait 0.5
expect trace ads rewarded hidden
expect no-trace Reward Given Max
wait 2
call AdsController.Test_ShowReward_Max
wait 9
expect trace info Reward Given Max
expect trace ads rewarded hidden
)");
    auto r = run({"--script", script.string(), "--settings", settings.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& shown :
         {std::string(" ads banner ") + engine::elided("coachline-banner-top-left-android") + " revenue paid",
          std::string(" ads banner ") + engine::elided("coachline-banner-top-right-android") +
              " revenue paid",
          std::string(" ads banner ") + engine::elided("coachline-banner-bottom-left-android") +
              " revenue paid",
          std::string(" ads medium rectangle ") + engine::elided("coachline-medium-rectangle-android") +
              " revenue paid",
          std::string(" ads interstitial displayed: ") + engine::elided("coachline-interstitial-android-1"),
          std::string(" ads rewarded displayed: ") + engine::elided("coachline-rewarded-android-1")})
        EXPECT_NE(r.output.find(shown), std::string::npos) << shown << "\n" << r.output;
    // One payment for each of the four slots: three banners and the medium rectangle.
    EXPECT_EQ(countMatches(r.output, "info Banner ad revenue paid"), 4);
    // Four ad views, one interstitial and two rewarded ads make 7; the app-open ad at start-up and
    // the one after the interstitial bring it to 9.
    expectAnImpressionForEveryShownAd(r.output, 9);
}

TEST_F(AdsRun, TheScriptCommandAdNeedsAnAdOnTheScreen) {
    auto script = files.write("close.txt", "ad close\n");
    auto r = run({"--script", script.string()});
    // A step that fails while the script runs ends with exit code 1; a line the script reader does
    // not accept, as in bad.txt below, ends with 2.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("close.txt:1: ad close: no full-screen ad is on the screen"), std::string::npos)
        << r.output;
    auto bad = files.write("bad.txt", "ad open\n");
    r = run({"--script", bad.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("line 1: ad takes close or click"), std::string::npos) << r.output;
}

// The start-up layout in the test itself, to look at the objects it leaves running.
class StartupAds : public testing_support::AdsFixture {
  protected:
    // Runs before the test body, so the component types are registered by the time the scenes are
    // loaded from the asset files.
    StartupAds() { app::registerAllComponents(); }
};

TEST_F(StartupAds, TheAdsObjectsOfTheStartUpLayoutLiveThroughEveryLaterScene) {
    settings = platform::loadSettings({{kAssets / "settings.json", true}});
    // The remote values come from the fixture's own folder, whatever server file the game's
    // settings name. Both changes to settings stand before restart() so that the restarted engine
    // takes them up.
    settings.services.remoteServerFile = folder.path() / "server.json";
    restart();
    ASSERT_TRUE(engine.scenes().loadBuildList(kAssets / "scenes" / "build.json"));
    ASSERT_TRUE(engine.scenes().loadNow("Startup"));
    stepSeconds(2);
    // Nothing here asks for Splash: the start-up scene moves on by itself within the two seconds.
    EXPECT_EQ(engine.scenes().active().name(), "Splash");
    ASSERT_TRUE(engine.scenes().loadNow("MainMenu"));
    stepFrames(1);
    ASSERT_TRUE(AdsController::Instance);
    // Being in the persistent scene is what carries the controller through the loadNow calls,
    // which replace the active scene.
    EXPECT_EQ(AdsController::Instance->object().scene(), &engine.scenes().persistent());
    MaxMediation& m = mediation();
    EXPECT_TRUE(m.isLive());
    EXPECT_TRUE(callads::Instance());
    EXPECT_EQ(m._BannerAdId.size(), 4u);
    EXPECT_EQ(m._BannerAdUnit[2].AdPosition, _bannerPosition::BottomLeft);
    EXPECT_TRUE(m.isInterstitialAdReady && m.isRewardedAdReady);
    EXPECT_FALSE(find("_Timer_Panel")->activeSelf());
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_EQ(errorCount(), 0) << log.texts(engine::LogLevel::Error).front();
}

}  // namespace
