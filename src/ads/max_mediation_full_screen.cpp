// MaxMediation: the interstitial, rewarded and app-open formats — loads and
// their endless retry, shows and their refusals, and the SDK's events.

#include <algorithm>
#include <cmath>

#include "ads/ad_text.h"
#include "ads/callads.h"
#include "ads/full_screen_ads_switch.h"
#include "ads/max_mediation.h"
#include "engine/log.h"
#include "platform/mediation_sdk.h"
#include "services/ad_impression.h"
#include "services/print_status.h"

namespace {

// 1, 2 or 4 s: two to the power of the attempt counter, the exponent capped.
float retryDelay(int attempt, int cap) {
    // The counter is that of the load that just failed: 0 waits 1 s, 1 waits 2 s and 2 waits 4 s.
    // nextAttempt never lets it pass 2, so a cap of 2 and a cap of 3 give the same delays.
    return static_cast<float>(std::pow(2.0, std::min(attempt, cap)));
}

// The counter doubles as the number of the alternate id. It runs 0, 1, 2 and then 0 again, so
// there is no last attempt.
int nextAttempt(int attempt) {
    return attempt >= 2 ? 0 : attempt + 1;
}

// The texts are the ones the adapter has always written, slips included:
// log readers search for them.
constexpr MaxMediation::RefusalTexts kInterstitialRefusals{"Cant Load Interstitial Max: LowRAM",
                                                           "_BannerAdId is IsNullOrWhiteSpace"};
constexpr MaxMediation::RefusalTexts kRewardedRefusals{"Cant Load Interstitial Max LowRAM",
                                                       "RewardedInterstitialID is IsNullOrWhiteSpace"};

}  // namespace

// Banners and full-screen ads both report their paid impressions through here. The four values are
// matched by position, so their order must follow the fields of the type that sendAdImpression
// takes.
void MaxMediation::sendImpression(const platform::AdInfo& info) const {
    services::sendAdImpression({info.networkName, info.adUnitIdentifier, info.adFormat, info.revenue});
}

// Gate for loads and shows alike. An id made up of blanks counts as missing. A refused load sends
// nothing to the SDK, so no loadFailed event follows from it and no retry is scheduled.
bool MaxMediation::mayRequest(const std::string& adUnitId, RefusalTexts texts) const {
    if (lowRam) {
        PrintStatus(texts.lowRam);
        return false;
    }
    if (ads::trimmed(adUnitId).empty()) {
        PrintStatus(texts.noId);
        return false;
    }
    return true;
}

// Schedules the retry with the counter as it stands; the retry method itself moves it on and picks
// the next id. A failure at counter 0 is retried after 1 s with alternate 1. The operation is
// found by name, so renaming a retry method means changing the text passed here too.
void MaxMediation::retryFailedLoad(const char* retryOperation, int attempt, int exponentCap, bool& ready,
                                   const FailureTexts& texts, const platform::AdError& error) {
    invoke(retryOperation, retryDelay(attempt, exponentCap));
    ready = false;
    PrintStatus(texts.reason + error.text());
    PrintStatus(texts.code + platform::adErrorCodeName(error.code));
}

// The order matters: the showing flag drops first, so a listener of FullScreenAd_Closed that asks
// AnyFullScreenAdShowing_Max no longer sees this ad, and the id is set before the load reads it.
void MaxMediation::reloadAfterFullScreenAd(bool& showing, bool& ready, void (MaxMediation::*setAdUnitId)(int),
                                           void (MaxMediation::*load)()) {
    showing = false;
    ready = false;
    (this->*setAdUnitId)(0);
    (this->*load)();
    FullScreenAd_Closed();
}

void MaxMediation::showWhenLoaded(platform::FullScreenAds& ads, const std::string& adUnitId,
                                  void (MaxMediation::*load)()) {
    if (!ads.isReady(adUnitId)) {
        PrintStatus("Called Show Max Interstitail Ad But Not Loaded");
        (this->*load)();
        return;
    }
    ads.show(adUnitId);
    PrintStatus("Max Interstitail Ad Showing");
    // The displayed event raises this again for the same ad, so listeners must cope with two
    // calls. The showing flag is set at that event, not here.
    FullScreenAd_Shown();
}

// Goes by the displayed events, not by the show calls, so it does not yet count an ad between its
// show call and the moment it is up.
bool MaxMediation::AnyFullScreenAdShowing_Max() const {
    return isShowingInterstitial || isShowingRewarded || isShowingRewardedInterstitial || isShowingAppOpen;
}

// Interstitial ----------------------------------------------------------------------------------

void MaxMediation::InitializeInterstitialAds() {
    // The handlers are added before the load at the end, so the outcome of that first load is
    // heard. This must run once: a second set of handlers would report each impression twice.
    auto& ads = sdk().interstitials();
    ads.loaded.add(*this, [this](const std::string& id, const platform::AdInfo&) {
        isInterstitialAdReady = true;
        // The id that filled stays in use until the next load starts again from alternate 0.
        InterstitialAdUnitId = id;
        PrintStatus("Interstitial loaded");
    });
    ads.loadFailed.add(*this, [this](const std::string&, const platform::AdError& error) {
        retryFailedLoad(
            "RetryLoadInterstitial", interstitialAdAttempt, 2, isInterstitialAdReady,
            {"Interstitial Ad Failed to load, Reason: ", "Interstitial failed to load with error code: "},
            error);
    });
    ads.displayFailed.add(
        *this, [this](const std::string&, const platform::AdError& error, const platform::AdInfo&) {
            PrintStatus("Interstitial failed to display with error code: " +
                        platform::adErrorCodeName(error.code));
            // A display failure is handled like a close. The FullScreenAd_Closed raised here
            // answers the FullScreenAd_Shown that showWhenLoaded has already sent for this ad.
            reloadAfterFullScreenAd(isShowingInterstitial, isInterstitialAdReady,
                                    &MaxMediation::SetInterstitialAdUnitId, &MaxMediation::LoadInterstitial);
        });
    ads.displayed.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Max Interstitial Displayed");
        isShowingInterstitial = true;
        FullScreenAd_Shown();
        startRoutine(appOpenAfterInterstitial());
    });
    ads.hidden.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Max Interstitial dismissed");
        reloadAfterFullScreenAd(isShowingInterstitial, isInterstitialAdReady,
                                &MaxMediation::SetInterstitialAdUnitId, &MaxMediation::LoadInterstitial);
    });
    ads.revenuePaid.add(*this,
                        [this](const std::string&, const platform::AdInfo& info) { sendImpression(info); });
    LoadInterstitial();
}

// Loads do not consult the full-screen switch in the settings, only ShowInterstitialAd does, so an
// interstitial can be waiting when the switch is turned on.
void MaxMediation::LoadInterstitial() {
    if (!mayRequest(InterstitialAdUnitId, kInterstitialRefusals)) return;
    sdk().interstitials().load(InterstitialAdUnitId);
    PrintStatus("Load Interstital for Max Interstitail called");
}

void MaxMediation::RetryLoadInterstitial() {
    interstitialAdAttempt = nextAttempt(interstitialAdAttempt);
    SetInterstitialAdUnitId(interstitialAdAttempt);
    LoadInterstitial();
}

void MaxMediation::ShowInterstitialAd() {
    if (!ads::fullScreenAdsOn()) {
        PrintStatus("Interstitial skipped: full-screen ads are off in the settings");
        return;
    }
    if (!mayRequest(InterstitialAdUnitId, kInterstitialRefusals)) return;
    showWhenLoaded(sdk().interstitials(), InterstitialAdUnitId, &MaxMediation::LoadInterstitial);
}

// Started when the interstitial appears, so the second runs from its display, not from its
// closing.
engine::Routine MaxMediation::appOpenAfterInterstitial() {
    co_await engine::waitRealtime(1);
    placements().can_show_appopen();
}

// Rewarded --------------------------------------------------------------------------------------

void MaxMediation::InitializeRewardedAds() {
    auto& ads = sdk().rewardedAds();
    ads.loaded.add(*this, [this](const std::string& id, const platform::AdInfo&) {
        PrintStatus("Max Rewarded ad loaded");
        // The alternate that filled becomes the current id, because ShowRewardedAd asks isReady
        // and show for exactly this id.
        RewardedAdUnitId = id;
        isRewardedAdReady = true;
    });
    ads.loadFailed.add(*this, [this](const std::string&, const platform::AdError& error) {
        retryFailedLoad("RetryLoadRewardedAd", rewardedAdAttempt, 3, isRewardedAdReady,
                        {"Max Rewarded failed to load with error Reason: ",
                         "Max Rewarded failed to load with error code: "},
                        error);
    });
    ads.displayFailed.add(
        *this, [this](const std::string&, const platform::AdError& error, const platform::AdInfo&) {
            PrintStatus("Max Rewarded ad failed to display with error code: " +
                        platform::adErrorCodeName(error.code));
            closeRewardedRequest(true);
            reloadAfterFullScreenAd(isShowingRewarded, isRewardedAdReady, &MaxMediation::SetRewardedAdUnitId,
                                    &MaxMediation::LoadRewardedAd);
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
        // A close without a reward counts as a failure. A reward event that arrives after this
        // point finds the request closed and is ignored.
        closeRewardedRequest(!rewardGiven);
        reloadAfterFullScreenAd(isShowingRewarded, isRewardedAdReady, &MaxMediation::SetRewardedAdUnitId,
                                &MaxMediation::LoadRewardedAd);
    });
    ads.rewardReceived.add(*this,
                           [this](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
                               // One reward per shown ad, for the request that showed it.
                               if (!rewardedRequestOpen_ || rewardGiven) return;
                               // Raised before the callback, so a further reward event for this ad
                               // is dropped even if it arrives while the callback runs.
                               rewardGiven = true;
                               // A local copy is called, because code reached from the callback
                               // may replace or clear _reward while it is still running.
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
    // The callback is moved out and the state cleared before it is called. It may then start a new
    // request through ShowRewardedAd without being refused for the old one, and nothing the new
    // request stores is wiped afterwards.
    auto failed = std::move(_failed);
    _reward = nullptr;
    _failed = nullptr;
    if (callFailed && !rewardGiven && failed) failed();
}

void MaxMediation::LoadRewardedAd() {
    if (!mayRequest(RewardedAdUnitId, kRewardedRefusals)) return;
    sdk().rewardedAds().load(RewardedAdUnitId);
}

void MaxMediation::RetryLoadRewardedAd() {
    rewardedAdAttempt = nextAttempt(rewardedAdAttempt);
    SetRewardedAdUnitId(rewardedAdAttempt);
    LoadRewardedAd();
}

// Neither callback runs unless the ad is shown: on a refusal, a missing fill or a request still
// open, both are dropped. Unlike ShowInterstitialAd, this does not consult the full-screen switch
// in the settings.
void MaxMediation::ShowRewardedAd(std::function<void()> reward, std::function<void()> failed) {
    if (!mayRequest(RewardedAdUnitId, kRewardedRefusals)) return;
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
    // Left up from the previous ad, this flag would make rewardReceived drop the new reward and
    // closeRewardedRequest skip the new failed callback.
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
        // The start-up chance is used once: the first ad to load while the flag is up takes it,
        // and the flag is then lowered. The id and the ready flag are set beforehand, so the
        // placement sees the ad that just loaded.
        if (CanShowAppOpenAtStartup) {
            placements().can_show_appopen_at_start();
            CanShowAppOpenAtStartup = false;
        }
        PrintStatus("AppOpen loaded");
    });
    ads.loadFailed.add(*this, [this](const std::string&, const platform::AdError& error) {
        retryFailedLoad("RetryLoadAppOpen", AppOpenAdAttempt, 2, isAppOpenAdReady,
                        {"AppOpen Ad Failed to load, Reason: ", "AppOpen failed to load with error code: "},
                        error);
    });
    ads.displayFailed.add(
        *this, [this](const std::string&, const platform::AdError&, const platform::AdInfo&) {
            reloadAfterFullScreenAd(isShowingAppOpen, isAppOpenAdReady, &MaxMediation::SetAppOpenAdUnitId,
                                    &MaxMediation::LoadAppOpen);
        });
    ads.displayed.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Max AppOpen Displayed");
        isShowingAppOpen = true;
        FullScreenAd_Shown();
    });
    ads.hidden.add(*this, [this](const std::string&, const platform::AdInfo&) {
        PrintStatus("Max AppOpen dismissed");
        reloadAfterFullScreenAd(isShowingAppOpen, isAppOpenAdReady, &MaxMediation::SetAppOpenAdUnitId,
                                &MaxMediation::LoadAppOpen);
    });
    ads.revenuePaid.add(*this,
                        [this](const std::string&, const platform::AdInfo& info) { sendImpression(info); });
    LoadAppOpen();
}

void MaxMediation::LoadAppOpen() {
    if (!mayRequest(AppOpenAdUnitId, {"Cant Load AppOpen Max: LowRAM", "Max_AppOpen is IsNullOrWhiteSpace"}))
        return;
    // CanShowAppOpen holds back loads as well as shows. A load refused here leaves nothing to
    // retry, so once the flag is raised another call must ask for one, such as ShowAdIfReady.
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
    if (!ads::fullScreenAdsOn()) {
        PrintStatus("AppOpen skipped: full-screen ads are off in the settings");
        return;
    }
    if (!mayRequest(AppOpenAdUnitId, {"Cant Load AppOpen Max: LowRAM", "_BannerAdId is IsNullOrWhiteSpace"}))
        return;
    if (!CanShowAppOpen) {
        PrintStatus("CanShowAppOpen =false");
        return;
    }
    // After a fill AppOpenAdUnitId is the id that filled, which is the one isReady and show have
    // to be asked for.
    showWhenLoaded(sdk().appOpenAds(), AppOpenAdUnitId, &MaxMediation::LoadAppOpen);
}
