// MaxMediation: the interstitial, rewarded and app-open formats — loads and
// their endless retry, shows and their refusals, and the SDK's events.

#include <algorithm>
#include <cmath>

#include "ads/ad_text.h"
#include "ads/callads.h"
#include "ads/max_mediation.h"
#include "engine/log.h"
#include "platform/mediation_sdk.h"
#include "services/ad_impression.h"
#include "services/print_status.h"

namespace {

// 1, 2 or 4 s: two to the power of the attempt counter, the exponent capped.
float retryDelay(int attempt, int cap) {
    return static_cast<float>(std::pow(2.0, std::min(attempt, cap)));
}

int nextAttempt(int attempt) {
    return attempt >= 2 ? 0 : attempt + 1;
}

}  // namespace

void MaxMediation::sendImpression(const platform::AdInfo& info) const {
    services::sendAdImpression({info.networkName, info.adUnitIdentifier, info.adFormat, info.revenue});
}

bool MaxMediation::AnyFullScreenAdShowing_Max() const {
    return isShowingInterstitial || isShowingRewarded || isShowingRewardedInterstitial || isShowingAppOpen;
}

// Interstitial ----------------------------------------------------------------------------------

void MaxMediation::InitializeInterstitialAds() {
    auto& ads = sdk().interstitials();
    ads.loaded.add(*this, [this](const std::string& id, const platform::AdInfo&) {
        isInterstitialAdReady = true;
        // The id that filled stays in use until the next load starts again from alternate 0.
        InterstitialAdUnitId = id;
        PrintStatus("Interstitial loaded");
    });
    ads.loadFailed.add(*this, [this](const std::string&, const platform::AdError& error) {
        invoke("RetryLoadInterstitial", retryDelay(interstitialAdAttempt, 2));
        isInterstitialAdReady = false;
        PrintStatus("Interstitial Ad Failed to load, Reason: " + error.text());
        PrintStatus("Interstitial failed to load with error code: " + platform::adErrorCodeName(error.code));
    });
    ads.displayFailed.add(
        *this, [this](const std::string&, const platform::AdError& error, const platform::AdInfo&) {
            PrintStatus("Interstitial failed to display with error code: " +
                        platform::adErrorCodeName(error.code));
            SetInterstitialAdUnitId(0);
            LoadInterstitial();
            isShowingInterstitial = false;
            isInterstitialAdReady = false;
            FullScreenAd_Closed();
        });
    ads.displayed.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Max Interstitial Displayed");
        isShowingInterstitial = true;
        FullScreenAd_Shown();
        startRoutine(appOpenAfterInterstitial());
    });
    ads.hidden.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Max Interstitial dismissed");
        isShowingInterstitial = false;
        isInterstitialAdReady = false;
        SetInterstitialAdUnitId(0);
        LoadInterstitial();
        FullScreenAd_Closed();
    });
    ads.revenuePaid.add(*this,
                        [this](const std::string&, const platform::AdInfo& info) { sendImpression(info); });
    LoadInterstitial();
}

void MaxMediation::LoadInterstitial() {
    if (lowRam) {
        PrintStatus("Cant Load Interstitial Max: LowRAM");
        return;
    }
    if (ads::trimmed(InterstitialAdUnitId).empty()) {
        PrintStatus("_BannerAdId is IsNullOrWhiteSpace");
        return;
    }
    sdk().interstitials().load(InterstitialAdUnitId);
    PrintStatus("Load Interstital for Max Interstitail called");
}

void MaxMediation::RetryLoadInterstitial() {
    interstitialAdAttempt = nextAttempt(interstitialAdAttempt);
    SetInterstitialAdUnitId(interstitialAdAttempt);
    LoadInterstitial();
}

void MaxMediation::ShowInterstitialAd() {
    if (lowRam) {
        PrintStatus("Cant Load Interstitial Max: LowRAM");
        return;
    }
    if (ads::trimmed(InterstitialAdUnitId).empty()) {
        PrintStatus("_BannerAdId is IsNullOrWhiteSpace");
        return;
    }
    auto& ads = sdk().interstitials();
    if (!ads.isReady(InterstitialAdUnitId)) {
        PrintStatus("Called Show Max Interstitail Ad But Not Loaded");
        LoadInterstitial();
        return;
    }
    ads.show(InterstitialAdUnitId);
    PrintStatus("Max Interstitail Ad Showing");
    FullScreenAd_Shown();
}

engine::Routine MaxMediation::appOpenAfterInterstitial() {
    co_await engine::waitRealtime(1);
    placements()->can_show_appopen();
}

// Rewarded --------------------------------------------------------------------------------------

void MaxMediation::InitializeRewardedAds() {
    auto& ads = sdk().rewardedAds();
    ads.loaded.add(*this, [this](const std::string& id, const platform::AdInfo&) {
        PrintStatus("Max Rewarded ad loaded");
        RewardedAdUnitId = id;
        isRewardedAdReady = true;
    });
    ads.loadFailed.add(*this, [this](const std::string&, const platform::AdError& error) {
        invoke("RetryLoadRewardedAd", retryDelay(rewardedAdAttempt, 3));
        isRewardedAdReady = false;
        PrintStatus("Max Rewarded failed to load with error Reason: " + error.text());
        PrintStatus("Max Rewarded failed to load with error code: " + platform::adErrorCodeName(error.code));
    });
    ads.displayFailed.add(
        *this, [this](const std::string&, const platform::AdError& error, const platform::AdInfo&) {
            PrintStatus("Max Rewarded ad failed to display with error code: " +
                        platform::adErrorCodeName(error.code));
            SetRewardedAdUnitId(0);
            LoadRewardedAd();
            closeRewardedRequest(true);
            isShowingRewarded = false;
            isRewardedAdReady = false;
            FullScreenAd_Closed();
        });
    ads.displayed.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Max Rewarded ad displayed");
        isShowingRewarded = true;
        FullScreenAd_Shown();
    });
    ads.clicked.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Max Rewarded ad clicked");
    });
    ads.hidden.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Rewarded ad dismissed");
        SetRewardedAdUnitId(0);
        LoadRewardedAd();
        closeRewardedRequest(!rewardGiven);
        isShowingRewarded = false;
        isRewardedAdReady = false;
        FullScreenAd_Closed();
    });
    ads.rewardReceived.add(*this,
                           [this](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
                               // One reward per shown ad, for the request that showed it.
                               if (!rewardedRequestOpen_ || rewardGiven) return;
                               rewardGiven = true;
                               if (auto reward = _reward) reward();
                               PrintStatus("Rewarded ad received reward");
                           });
    ads.revenuePaid.add(*this,
                        [this](const std::string&, const platform::AdInfo& info) { sendImpression(info); });
    LoadRewardedAd();
}

void MaxMediation::closeRewardedRequest(bool callFailed) {
    if (!rewardedRequestOpen_) return;
    rewardedRequestOpen_ = false;
    auto failed = std::move(_failed);
    _reward = nullptr;
    _failed = nullptr;
    if (callFailed && !rewardGiven && failed) failed();
}

void MaxMediation::LoadRewardedAd() {
    if (lowRam) {
        PrintStatus("Cant Load Interstitial Max LowRAM");
        return;
    }
    if (ads::trimmed(RewardedAdUnitId).empty()) {
        PrintStatus("RewardedInterstitialID is IsNullOrWhiteSpace");
        return;
    }
    sdk().rewardedAds().load(RewardedAdUnitId);
}

void MaxMediation::RetryLoadRewardedAd() {
    rewardedAdAttempt = nextAttempt(rewardedAdAttempt);
    SetRewardedAdUnitId(rewardedAdAttempt);
    LoadRewardedAd();
}

void MaxMediation::ShowRewardedAd(std::function<void()> reward, std::function<void()> failed) {
    if (lowRam) {
        PrintStatus("Cant Load Interstitial Max LowRAM");
        return;
    }
    if (ads::trimmed(RewardedAdUnitId).empty()) {
        PrintStatus("RewardedInterstitialID is IsNullOrWhiteSpace");
        return;
    }
    auto& ads = sdk().rewardedAds();
    // While the ad of an earlier request is still up, a second one is not
    // shown: its events could not tell the two requests apart.
    if (!ads.isReady(RewardedAdUnitId) || rewardedRequestOpen_) {
        LoadRewardedAd();
        return;
    }
    ads.show(RewardedAdUnitId);
    _reward = std::move(reward);
    _failed = std::move(failed);
    rewardGiven = false;
    rewardedRequestOpen_ = true;
    FullScreenAd_Shown();
}

void MaxMediation::Test_ShowRewardedAd() {
    ShowRewardedAd([] { services::PrintStatus("Reward Given"); }, nullptr);
}

// Rewarded interstitials are never set up: nothing loads, nothing shows.
void MaxMediation::LoadRewardedInterstitialAd() {}

void MaxMediation::ShowRewardedInterstitialAd(std::function<void()>, std::function<void()>) {}

void MaxMediation::Test_ShowRewardedInterstitialAd() {
    ShowRewardedInterstitialAd(nullptr, nullptr);
}

// App-open --------------------------------------------------------------------------------------

void MaxMediation::InitializeAppOpenAds() {
    auto& ads = sdk().appOpenAds();
    ads.loaded.add(*this, [this](const std::string& id, const platform::AdInfo&) {
        isAppOpenAdReady = true;
        AppOpenAdUnitId = id;
        if (CanShowAppOpenAtStartup) {
            placements()->can_show_appopen_at_start();
            CanShowAppOpenAtStartup = false;
        }
        PrintStatus("AppOpen loaded");
    });
    ads.loadFailed.add(*this, [this](const std::string&, const platform::AdError& error) {
        invoke("RetryLoadAppOpen", retryDelay(AppOpenAdAttempt, 2));
        isAppOpenAdReady = false;
        PrintStatus("AppOpen Ad Failed to load, Reason: " + error.text());
        PrintStatus("AppOpen failed to load with error code: " + platform::adErrorCodeName(error.code));
    });
    ads.displayFailed.add(*this,
                          [this](const std::string&, const platform::AdError&, const platform::AdInfo&) {
                              SetAppOpenAdUnitId(0);
                              LoadAppOpen();
                              isShowingAppOpen = false;
                              isAppOpenAdReady = false;
                              FullScreenAd_Closed();
                          });
    ads.displayed.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Max AppOpen Displayed");
        isShowingAppOpen = true;
        FullScreenAd_Shown();
    });
    ads.hidden.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Max AppOpen dismissed");
        isShowingAppOpen = false;
        isAppOpenAdReady = false;
        SetAppOpenAdUnitId(0);
        LoadAppOpen();
        FullScreenAd_Closed();
    });
    ads.revenuePaid.add(*this,
                        [this](const std::string&, const platform::AdInfo& info) { sendImpression(info); });
    LoadAppOpen();
}

void MaxMediation::LoadAppOpen() {
    if (lowRam) {
        PrintStatus("Cant Load AppOpen Max: LowRAM");
        return;
    }
    if (ads::trimmed(AppOpenAdUnitId).empty()) {
        PrintStatus("Max_AppOpen is IsNullOrWhiteSpace");
        return;
    }
    if (!CanShowAppOpen) {
        PrintStatus("CanShowAppOpen =false");
        return;
    }
    sdk().appOpenAds().load(AppOpenAdUnitId);
    PrintStatus("Load AppOpen for Max Interstitail called");
}

void MaxMediation::RetryLoadAppOpen() {
    AppOpenAdAttempt = nextAttempt(AppOpenAdAttempt);
    SetAppOpenAdUnitId(AppOpenAdAttempt);
    LoadAppOpen();
}

void MaxMediation::ShowAdIfReady() {
    if (lowRam) {
        PrintStatus("Cant Load AppOpen Max: LowRAM");
        return;
    }
    if (ads::trimmed(AppOpenAdUnitId).empty()) {
        PrintStatus("_BannerAdId is IsNullOrWhiteSpace");
        return;
    }
    if (!CanShowAppOpen) {
        PrintStatus("CanShowAppOpen =false");
        return;
    }
    auto& ads = sdk().appOpenAds();
    if (!ads.isReady(AppOpenAdUnitId)) {
        PrintStatus("Called Show Max Interstitail Ad But Not Loaded");
        LoadAppOpen();
        return;
    }
    ads.show(AppOpenAdUnitId);
    PrintStatus("Max Interstitail Ad Showing");
    FullScreenAd_Shown();
}
