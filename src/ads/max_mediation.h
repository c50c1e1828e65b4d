#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/banner_ad_unit.h"
#include "ads/full_screen_ad_units.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "platform/ad_error.h"
#include "platform/ad_info.h"
#include "platform/task.h"

class callads;
class FirebaseRemoteConfigHandler;
namespace platform {
class AdViews;
class FullScreenAds;
class MediationSdk;
}  // namespace platform

// The game's side of the ad mediation SDK. It picks the ad unit ids (three
// alternates per full-screen format, optionally replaced by remote
// configuration), starts the SDK once the remote values are known, keeps one
// interstitial, one rewarded and one app-open ad loaded with a retry that
// cycles through the alternates, runs the banner slots, knows which
// full-screen ad is on screen, decides when app-open ads appear, refuses
// every ad on a phone with too little memory, and reports each paid
// impression to analytics. Lives beside AdsController for the whole run.
class MaxMediation : public engine::Component {
    COACHLINE_COMPONENT(MaxMediation)
  public:
    static constexpr const char* kTestInterstitialId = "Test InterStital ID for Android";
    static constexpr const char* kTestRewardedId = "Test Rewarded ID for Android";
    static constexpr const char* kTestRewardedInterstitialId = "Test RewardedInterstital ID for Android";

    engine::Ref<FirebaseRemoteConfigHandler> _fireBaseRemoteConfigHandler;  // empty: the live handler
    static inline bool DictUpdated = false;
    static inline platform::Task<> _task;  // not used
    bool _TestMode = false;                // copied from AdsController.TestMode
    bool _UseRemoteConfig = false;
    engine::Event<> FullScreenAd_Shown;
    engine::Event<> FullScreenAd_Closed;
    std::string MaxSdkKey;  // not used: the SDK reads its key from settings (ads.sdkKey)
    bool StopShowingAdsOnLowEndDevices = false;
    int minRamSize_GB = 1;
    float deviceRam = 0;  // megabytes
    bool lowRam = false;
    std::map<std::string, std::string> tempdict;  // not used
    std::vector<bool> _bannerLoaded;
    std::vector<bool> _bannerShowing;
    std::vector<bool> _bannerShowingForAllADs;  // hidden behind a full-screen ad, to be shown again
    std::vector<std::string> _BannerAdId;
    std::vector<int> bannerAdAttempt;
    std::vector<_bannerAd> _BannerAdUnit;
    std::string InterstitialAdUnitId;
    _InterstitialAd _InterstitialAdUnit;
    int interstitialAdAttempt = 0;
    bool isShowingInterstitial = false;
    bool isInterstitialAdReady = false;
    std::string RewardedAdUnitId;
    _RewardedAd _RewardedAdUnit;
    int rewardedAdAttempt = 0;
    bool isShowingRewarded = false;
    bool isRewardedAdReady = false;
    std::string RewardedInterstitialAdUnitId;
    _RewardedInterstitialAd _RewardedInterstitialAdUnit;
    int rewardedInterstitialAdAttempt = 0;
    bool isShowingRewardedInterstitial = false;
    bool isRewardedInterstitialAdReady = false;
    bool isShowingAppOpen = false;
    bool CanShowAppOpen = true;
    bool CanShowAppOpenAtStartup = false;
    int SecondsLimitToShowAppOpen = 3;
    bool isAppOpenAdReady = false;
    std::string AppOpenAdUnitId;
    _AppOpenAd _AppOpenAdUnit;
    int AppOpenAdAttempt = 0;
    engine::Ref<::callads> callads;  // empty: the one found in the loaded scenes
    std::function<void()> _reward;
    std::function<void()> _failed;
    bool rewardGiven = false;
    std::string appsFlyerId;  // not used

    // Ids and start-up.
    void StartStuff();
    void SetInterstitialAdUnitId(int alternate);
    void SetRewardedAdUnitId(int alternate);
    void SetRewardedInterstitialAdUnitId(int alternate);
    void SetAppOpenAdUnitId(int alternate);
    void RemoteConfigUpdate();
    void InitiliazeStuff();

    // Full-screen formats.
    void LoadInterstitial();
    void ShowInterstitialAd();
    void LoadRewardedAd();
    void ShowRewardedAd(std::function<void()> reward, std::function<void()> failed);
    // Rewarded interstitials are never set up: these do nothing.
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd(std::function<void()> reward, std::function<void()> failed);
    void LoadAppOpen();
    // The app-open ad, when one is loaded; otherwise a load.
    void ShowAdIfReady();
    bool AnyFullScreenAdShowing_Max() const;

    // Banner slots.
    bool CanShowBanner(int index);
    void Show_BannerAd(int index);
    void Load_BannerAd(int index);
    void Hide_BannerAd(int index);
    void Destroy_BannerAd(int index);
    void HideActiveBanners();
    void ShowActiveBanners();

    void ShowDebugMediation();
    void Test_ShowRewardedAd();
    void Test_ShowRewardedInterstitialAd();
    void PrintStatus(const std::string& text, bool errorLog = false) const;

    // The retries of failed loads, called by name after their delay.
    void RetryLoadInterstitial();
    void RetryLoadRewardedAd();
    void RetryLoadAppOpen();

    static void describe(engine::Layout<MaxMediation>& l);

    // What a full-screen format writes when it refuses a load or show.
    struct RefusalTexts {
        const char* lowRam;
        const char* noId;
    };

  protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;
    void applicationPause(bool paused) override;

  private:
    static platform::MediationSdk& sdk();
    engine::Ref<FirebaseRemoteConfigHandler> remoteHandler() const;
    ::callads& placements() const;
    void readAuthoredIds();
    void handDefaultsToRemoteConfig();
    bool bannerIndexInRange(int index) const;
    // Not on a low-memory phone, with slots, the index inside them; logs the reason otherwise.
    bool bannerSlotUsable(int index) const;
    platform::AdViews& viewsOf(size_t slot) const;  // the banner or medium-rectangle views of a slot
    void resizeBannerTables();

    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeAppOpenAds();
    void CreateBanner(int index);
    void SubscribeBannerEvents();
    void Hide_BannerAdForADs(int index);
    void sendImpression(const platform::AdInfo& info) const;

    // Shared steps of the full-screen formats.
    struct FailureTexts {
        std::string reason;
        std::string code;
    };
    bool mayRequest(const std::string& adUnitId, RefusalTexts texts) const;
    void retryFailedLoad(const char* retryOperation, int attempt, int exponentCap, bool& ready,
                         const FailureTexts& texts, const platform::AdError& error);
    // After an ad closes or fails to show: back to alternate 0, load again, tell the listeners.
    void reloadAfterFullScreenAd(bool& showing, bool& ready, void (MaxMediation::*setAdUnitId)(int),
                                 void (MaxMediation::*load)());
    void showWhenLoaded(platform::FullScreenAds& ads, const std::string& adUnitId,
                        void (MaxMediation::*load)());
    // Ends the open rewarded request with its failed callback, unless it was rewarded.
    void closeRewardedRequest(bool callFailed);

    engine::Routine startUpWindow();
    engine::Routine appOpenAfterInterstitial();
    engine::Routine restoreBanners();

    int remoteUpdatedSubscription_ = 0;
    int remoteFailedSubscription_ = 0;
    uint64_t initializedHeardFrom_ = 0;  // the SDK this adapter listens to for its start
    bool rewardedRequestOpen_ = false;   // a shown rewarded ad whose request has not ended yet
    engine::RoutineHandle restoreRoutine_;
    // The SDK whose initialised steps have run: once per launch, however often it reports.
    static inline uint64_t sdkSetUpFor_ = 0;
};
