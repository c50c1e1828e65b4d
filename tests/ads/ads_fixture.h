/*
 * Gives the ads tests a complete set of ads objects over a configurable mediation SDK. AdsFixture
 * fills `settings` in its constructor, restart() builds the services and the SDK from them, and
 * boot() loads the objects that AdsLayout writes out as JSON. That order matters: a change to
 * `settings` calls for another restart() and boot(), while setFlag and the SDK's behaviour act on
 * what is already running. Tests then read results from the components, the log and the engine's
 * transcript.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads_components.h"
#include "ads/ads_controller.h"
#include "ads/callads.h"
#include "ads/max_mediation.h"
#include "platform/mediation_sdk.h"
#include "services/services_fixture.h"

namespace testing_support {

// What a test may change in the ads objects' layout before loading it.
struct AdsLayout {
    // Each field is written under a component's own field name by text(). The defaults keep remote
    // configuration, the low-end stop and the start-up ad out of tests that do not ask for them.
    bool useRemoteConfig = false;
    bool stopOnLowEnd = false;
    int minRamGB = 1;
    bool appOpenAtStartup = false;
    int startupSeconds = 3;
    // Banner slots: position and size by name (or any JSON value, to try bad ones).
    std::vector<std::pair<nlohmann::json, nlohmann::json>> banners = {
        {"TopLeft", "Banner"}, {"TopRight", "Banner"}, {"BottomLeft", "Banner"}};
    // An array, tried in order. It is kept as JSON so that a test can put an unknown entry such as
    // 1 in it.
    nlohmann::json priority = nlohmann::json::array({"Max"});
    bool showWhenLoaded = false;
    bool pauseTimeScale = true;
    // Seconds; the countdown tests count on five.
    int countdown = 5;

    // Builds the layout afresh from the fields on each call. Objects refer to one another by name,
    // so the text "_maxMediation" in the controller stands for the object of that name, and
    // renaming an object means changing its references as well.
    std::string text() const {
        using nlohmann::json;
        // Slot order is banner index: the default "TopLeft" entry becomes slot 0, and an empty
        // list gives a layout without slots.
        json slots = json::array();
        for (const auto& [position, size] : banners)
            slots.push_back({{"AdPosition", position}, {"bannerSize", size}});
        // The arrays are spelled out because nlohmann::json turns a braced list made only of pairs
        // that begin with a string into an object. The backdrop and the timer panel start
        // inactive; the panel's background and number are its children, so hiding the panel hides
        // them too.
        json objects = json::array({
            {{"name", "Firebase"}, {"components", json::array({{{"type", "FireBaseInitializer"}}})}},
            {{"name", "FirebaseRemoteConfigHandler"},
             {"components", json::array({{{"type", "FirebaseRemoteConfigHandler"}}})}},
            {{"name", "adcontroller"},
             {"components", json::array({{{"type", "AdsController"},
                                          {"_maxMediation", "_maxMediation"},
                                          {"adPriority", priority},
                                          {"BlackBackgroundImage", "BlackBackgroundImage"},
                                          {"_LoadingAdStuff",
                                           {{"ShowWhenLoaded", showWhenLoaded},
                                            {"PauseTimeScale", pauseTimeScale},
                                            {"_CountdownTime", countdown},
                                            {"_Timer_Panel", "_Timer_Panel"},
                                            {"_BackGround", "_BackGround"},
                                            {"_CountdownDisplay", "_CountdownDisplay"}}}}})}},
            {{"name", "_maxMediation"},
             {"components", json::array({{{"type", "MaxMediation"},
                                          {"_UseRemoteConfig", useRemoteConfig},
                                          {"StopShowingAdsOnLowEndDevices", stopOnLowEnd},
                                          {"minRamSize_GB", minRamGB},
                                          {"CanShowAppOpenAtStartup", appOpenAtStartup},
                                          {"SecondsLimitToShowAppOpen", startupSeconds},
                                          {"callads", "callads"},
                                          {"_BannerAdUnit", slots}}})}},
            {{"name", "callads"},
             {"components", json::array({{{"type", "callads"}, {"adcontroller", "adcontroller"}}})}},
            {{"name", "BlackBackgroundImage"}, {"active", false}},
            {{"name", "_Timer_Panel"},
             {"active", false},
             {"children", json::array({{{"name", "_BackGround"}},
                                       {{"name", "_CountdownDisplay"},
                                        {"components", json::array({{{"type", "Text"}}})}}})}},
        });
        // Under a plain parent, so that nothing outlives the test's scene.
        return json{{"objects", json::array({{{"name", "Plugins"}, {"children", objects}}})}}.dump();
    }
};

// The ads objects of a run over the configured stand-ins: the online
// services from ServicesFixture and a mediation SDK made from the same
// settings, with short latencies so that tests count frames, not seconds.
class AdsFixture : public ServicesFixture {
  protected:
    // Long enough for a test to catch an ad before it has loaded, short enough to finish within
    // boot's settling.
    static constexpr int kLoadFrames = 6;

    // Registers the components before a layout can name them, then completes the settings before
    // the first restart() reads them. The first three banner units line up with the layout's three
    // default slots.
    AdsFixture() {
        ads::registerAdsComponents();
        auto& a = settings.ads;
        a.sdkKey = "test-sdk-key";
        a.interstitial.android = {"inter-1", "inter-2", "inter-3"};
        a.rewarded.android = {"rewarded-1", "rewarded-2", "rewarded-3"};
        a.rewardedInterstitial.android = {"rewarded-inter-1", "rewarded-inter-2", "rewarded-inter-3"};
        a.appOpen.android = {"appopen-1", "appopen-2", "appopen-3"};
        a.banners = {{"banner-top-left", "banner-top-left-ios"},
                     {"banner-top-right", "banner-top-right-ios"},
                     {"banner-bottom-left", "banner-bottom-left-ios"},
                     {"mrec", "mrec-ios"}};
        auto& m = a.mediation;
        // Three frames to initialise, six to load and two for an event come to eleven, well within
        // the 40 that boot steps.
        m.initializeFrames = 3;
        m.eventFrames = 2;
        m.networkName = "Test Network";
        for (auto format :
             {platform::AdFormat::Interstitial, platform::AdFormat::Rewarded, platform::AdFormat::AppOpen,
              platform::AdFormat::Banner, platform::AdFormat::MediumRectangle}) {
            m.of(format).loadFrames = kLoadFrames;
            m.of(format).showSeconds = 2;
        }
        m.rewarded.revenue = 0.02;
        setFlags({});
        serve(R"({"values": {}})");
        restart();
    }

    // Every placement flag on and the kill switch off, with these changes; "absent" leaves a key out.
    void setFlags(const std::vector<std::pair<std::string, std::string>>& changes) {
        // The list starts over on each call, so changes do not add up: a second call returns the
        // flags changed by the first to their defaults.
        std::vector<std::pair<std::string, std::string>> flags = {
            {"disable_all_ads", "false"},
            {"level_restart_inter", "true"},
            {"level_pause_inter", "true"},
            {"gameplay_inter", "true"},
            {"gameplay_loading_inter", "true"},
            {"level_start_loading_inter", "true"},
            {"level_complete_inter", "true"},
            {"level_fail_inter", "true"},
            {"level_next_inter", "true"},
            {"mainmenu_inter", "true"},
            {"mode_inter", "true"},
            {"Daily_reward_inter", "true"},
            {"Enable_Extra_Interstitials", "true"},
            {"Show_banner_top_left", "true"},
            {"Show_banner_top_right", "true"},
            {"Show_banner_bottom_left", "true"},
            {"show_appopen_after_interstitial", "true"},
            {"show_appopen_at_start", "true"},
            {"Enable_Rewarded_Ads", "true"},
        };
        // A known key is overwritten and a new one appended. For example, {"mode_inter", "absent"}
        // leaves 18 of the 19 entries.
        for (const auto& [key, value] : changes) {
            auto it = std::find_if(flags.begin(), flags.end(), [&](const auto& f) { return f.first == key; });
            if (it == flags.end())
                flags.emplace_back(key, value);
            else
                it->second = value;
        }
        // Only the settings change here; objects already loaded keep their table, which is what
        // setFlag edits.
        settings.services.remoteData.clear();
        for (const auto& [key, value] : flags)
            if (value != "absent")
                settings.services.remoteData.push_back(
                    platform::AuthoredRemoteEntry{key, value, value, platform::RemoteEntryType::Bool});
    }

    // Changes a flag in the live table, as a reloaded remote value would.
    void setFlag(const std::string& key, const std::string& value) {
        // Works only after boot, since it goes through the handler's instance. Empty entries are
        // skipped, and the first entry with the key is the one changed.
        for (auto& entry : FirebaseRemoteConfigHandler::Instance->RemoteData)
            if (entry && entry->key == key) {
                entry->value = value;
                return;
            }
        FirebaseRemoteConfigHandler::Instance->RemoteData.push_back(remoteData{key, value, value});
    }

    // (Re)makes the online services and the SDK from `settings`.
    void restart() {
        start();
        // Gives up the installation before the SDK it refers to is replaced. The new SDK starts
        // from `settings`, so anything set through sdk().behaviour() is lost, and references taken
        // from sdk() earlier no longer hold.
        sdkInstallation_ = {};
        sdk_ = std::make_unique<platform::MediationSdk>(platform::Settings::current());
        sdkInstallation_ = platform::MediationSdk::install(*sdk_);
    }

    // Loads the ads objects and runs their starts; with `settle`, steps until the SDK is up and every
    // format has loaded.
    void boot(const AdsLayout& layout = {}, bool settle = true) {
        // Errors logged before this boot are not held against the new layout.
        const int errorsBefore = errorCount();
        loadLayout(layout.text(), "Ads");
        // The message is evaluated only on failure, when there is at least one error for back() to
        // return. A failed ASSERT leaves boot() alone; the calling test goes on.
        ASSERT_EQ(errorCount(), errorsBefore)
            << "the layout loads cleanly: " << log.texts(engine::LogLevel::Error).back();
        stepFrames(settle ? 40 : 1);  // one frame: every start has run
    }

    platform::MediationSdk& sdk() { return *sdk_; }
    // Reached through the controller's instance, so it needs a loaded layout whose adapter
    // reference is set.
    MaxMediation& mediation() { return *AdsController::Instance->_maxMediation; }
    AdsController& controller() { return *AdsController::Instance; }
    callads& placements() { return *callads::Instance(); }

    // Transcript lines containing `part`.
    int traced(const std::string& part) {
        int n = 0;
        // A line counts once however often it contains the text. The transcript keeps growing, so
        // tests compare with an earlier count or clear it first.
        for (const auto& line : engine.transcript().lines()) n += line.find(part) != std::string::npos;
        return n;
    }
    // The "ad_impression" events written to analytics.jsonl, as their parameters.
    std::vector<nlohmann::json> impressions() const {
        std::vector<nlohmann::json> out;
        // If the file cannot be opened, the loop does not run and the result is empty.
        std::ifstream in(folder.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            // Parses without exceptions, so a line that is not valid JSON is skipped and does not
            // end the test.
            auto event = nlohmann::json::parse(line, nullptr, false);
            if (!event.is_discarded() && event["event"] == "ad_impression")
                out.push_back(event["parameters"]);
        }
        return out;
    }
    // Steps until the full-screen ad on top has closed by itself, or gives up after `seconds`.
    void watchToTheEnd(double seconds = 3) { stepSeconds(seconds); }

  private:
    std::unique_ptr<platform::MediationSdk> sdk_;
    // Declared after the SDK so that it is destroyed first, while the SDK it refers to still
    // exists.
    platform::MediationSdk::Installation sdkInstallation_;
};

}  // namespace testing_support
