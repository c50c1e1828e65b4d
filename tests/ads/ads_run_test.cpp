// The ads as a run of the game starts them: the program itself, headless and
// traced, on the game's own settings and start-up layout.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "ads/ads_fixture.h"
#include "app/components.h"
#include "support/run_program.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

const std::filesystem::path kAssets = COACHLINE_ASSET_DIR;

int countMatches(const std::string& text, const std::string& pattern) {
    std::regex re(pattern);
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

class AdsRun : public ::testing::Test {
  protected:
    testing_support::ProgramResult run(std::vector<std::string> args) {
        args.insert(args.end(), {"--trace", "--data-dir", data.path().string()});
        return runCoachline(args, {"XDG_CONFIG_HOME=" + config.path().string()});
    }
    // The "ad_impression" lines of the run's analytics file.
    std::vector<nlohmann::json> impressions() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::json::parse(line);
            if (event["event"] == "ad_impression") out.push_back(event);
        }
        return out;
    }
    static void expectInOrder(const std::string& output, const std::vector<std::string>& parts) {
        size_t at = 0;
        for (const auto& part : parts) {
            size_t found = output.find(part, at);
            ASSERT_NE(found, std::string::npos)
                << "\"" << part << "\" is missing after the earlier lines in\n"
                << output;
            at = found + part.size();
        }
    }
    // Every ad the run showed was paid for once: full-screen ads when displayed, ad views when they came on
    // screen.
    void expectAnImpressionForEveryShownAd(const std::string& output, int atLeast) {
        const int displayed = countMatches(output, R"( ads (interstitial|rewarded|app-open) displayed: )");
        const int fullScreenPaid =
            countMatches(output, R"( ads (interstitial|rewarded|app-open) revenue paid: )");
        const int viewsPaid = countMatches(output, R"( ads (banner|medium rectangle) \S+ revenue paid: )");
        EXPECT_EQ(fullScreenPaid, displayed);
        EXPECT_GE(displayed + viewsPaid, atLeast) << output;
        auto paid = impressions();
        EXPECT_EQ(static_cast<int>(paid.size()), displayed + viewsPaid);
        EXPECT_EQ(countMatches(output, R"( analytics event ad_impression ad_platform="AppLovin" )"),
                  displayed + viewsPaid);
        for (const auto& event : paid) {
            ASSERT_EQ(event["parameters"].size(), 6u);
            EXPECT_EQ(event["parameters"][1]["value"], "Coachline Test Network");
            EXPECT_EQ(event["parameters"][5]["value"], "USD");
        }
    }

    TempFolder data, config, files;
};

TEST_F(AdsRun, APlainRunStartsTheSdkLoadsEveryFormatAndReportsEveryShownAd) {
    auto r = run({"--headless", "--seconds", "10"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    expectInOrder(r.output,
                  {
                      " scene \"Startup\" loaded",
                      " remote-config fetch Success",
                      " ads start requested",
                      " ads initialised",
                      " ads interstitial load requested: coachline-interstitial-android-1",
                      " ads rewarded load requested: coachline-rewarded-android-1",
                      " ads app-open load requested: coachline-app-open-android-1",
                      " ads banner coachline-banner-top-left-android created at TopLeft",
                      " ads medium rectangle coachline-medium-rectangle-android created at Centered",
                      " ads app-open loaded: coachline-app-open-android-1",
                      // The first app-open ad of the start-up window is shown.
                      " ads app-open displayed: coachline-app-open-android-1",
                      " analytics event ad_impression ",
                      " ads app-open closes by itself: coachline-app-open-android-1",
                  });
    EXPECT_EQ(r.output.find(" error "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("coachline-local-mediation-sdk-key"), std::string::npos)
        << "the SDK key is a secret";
    expectAnImpressionForEveryShownAd(r.output, 1);
}

TEST_F(AdsRun, AScriptedRunShowsEveryFormatAndClosesARewardedAdEarly) {
    auto settings = files.write("settings.json", R"({"debug": {"adsDebugMode": true}})");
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
    for (const char* shown : {" ads banner coachline-banner-top-left-android revenue paid",
                              " ads banner coachline-banner-top-right-android revenue paid",
                              " ads banner coachline-banner-bottom-left-android revenue paid",
                              " ads medium rectangle coachline-medium-rectangle-android revenue paid",
                              " ads interstitial displayed: coachline-interstitial-android-1",
                              " ads rewarded displayed: coachline-rewarded-android-1"})
        EXPECT_NE(r.output.find(shown), std::string::npos) << shown << "\n" << r.output;
    EXPECT_EQ(countMatches(r.output, "info Banner ad revenue paid"), 4);
    expectAnImpressionForEveryShownAd(r.output, 9);
}

TEST_F(AdsRun, TheScriptCommandAdNeedsAnAdOnTheScreen) {
    auto script = files.write("close.txt", "ad close\n");
    auto r = run({"--script", script.string()});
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
    StartupAds() { app::registerAllComponents(); }
};

TEST_F(StartupAds, TheAdsObjectsOfTheStartUpLayoutLiveThroughEveryLaterScene) {
    settings = platform::loadSettings({{kAssets / "settings.json", true}});
    settings.services.remoteServerFile = folder.path() / "server.json";
    restart();
    ASSERT_TRUE(engine.scenes().loadBuildList(kAssets / "scenes" / "build.json"));
    ASSERT_TRUE(engine.scenes().loadNow("Startup"));
    stepSeconds(2);
    EXPECT_EQ(engine.scenes().active().name(), "Splash");
    ASSERT_TRUE(engine.scenes().loadNow("MainMenu"));
    stepFrames(1);
    ASSERT_TRUE(AdsController::Instance);
    EXPECT_EQ(AdsController::Instance->object().scene(), &engine.scenes().persistent());
    MaxMediation& m = mediation();
    EXPECT_TRUE(m.isLive());
    EXPECT_TRUE(callads::Instance());
    EXPECT_EQ(m._BannerAdId.size(), 4u);
    EXPECT_EQ(m._BannerAdUnit[2].AdPosition, _bannerPosition::BottomLeft);
    EXPECT_TRUE(m.isInterstitialAdReady && m.isRewardedAdReady);
    EXPECT_FALSE(find("_Timer_Panel")->activeSelf());
    EXPECT_EQ(errorCount(), 0) << log.texts(engine::LogLevel::Error).front();
}

}  // namespace
