#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_network.h"
#include "ads/loading_ad_stuff.h"
#include "engine/game_object.h"
#include "services/print_status.h"

class MaxMediation;

// The network-neutral front of the ads layer. The placements hand it their
// requests (an interstitial, banner slot N shown or hidden, a rewarded ad
// with its two callbacks) and it routes them to the mediation adapter. It
// also offers variants that count down on a loading panel first, variants
// that walk a priority list of networks, and the pair that hides banners
// behind a full-screen ad and brings them back. One lives for the whole run.
class AdsController : public engine::Component {
    COACHLINE_COMPONENT(AdsController)
  public:
    using Callback = std::function<void()>;

    static inline engine::Ref<AdsController> Instance;
    bool TestMode = true;  // the run's value comes from settings (ads.testMode)
    // The shared debug-log switch of the ads and online-service classes (debug.adsDebugMode),
    // kept by the services' status log that both write through.
    static inline bool& DebugMode = services::statusLinesShown;
    engine::Ref<MaxMediation> _maxMediation;
    bool isAdMobActive = false;     // not consulted
    bool isUnityAdsActive = false;  // not consulted
    bool isMaxActive = false;       // not consulted
    std::vector<AdNetwork> adPriority;
    _loadingAdStuff _LoadingAdStuff;
    engine::Ref<engine::GameObject> BlackBackgroundImage;

    void ShowInterstitialAd_Max();
    void ShowBannerAd_Max(int index);
    void HideBannerAd_Max(int index);
    void DestroyBanner_Max(int index);
    void HideAllBanners_Max();
    void HideAllBanners_ALL();

    // Runs at most one of the callbacks: failed at once when nothing is
    // ready; reward once the player earned it; failed when the ad fails to
    // display or is closed early. Neither in the adapter's silent cases.
    void ShowRewardedAd_Max(Callback reward, Callback failed);
    void ShowRewardedInterstitialAd_Max(int index, Callback reward, Callback failed);

    // A countdown on the loading panel in real time, then the ad.
    void ShowInterstitialAd_Loading_Max();
    void ShowRewardedAd_Loading_Max(Callback reward, Callback failed);
    void ShowRewardedInterstitialAd_Loading_Max(Callback reward, Callback failed);

    // The first network of adPriority that has an ad ready shows it.
    void ShowInterstitialAd_All();
    void ShowInterstitialAd_Loading_All();
    void ShowRewardedAd_All(Callback reward, Callback failed);
    void ShowRewardedAd_Loading_All(Callback reward, Callback failed);
    void ShowRewardedInterstitialAd_All(Callback reward, Callback failed);
    void ShowRewardedInterstitialAd_Loading_All(Callback reward, Callback failed);

    void HideActiveBanners_All();
    void ShowActiveBanners_All();

    void PrintStatus(const std::string& text, bool errorLog = false) const;
    void scenechange();

    void Test_ShowReward_Max();
    void Test_ShowRewardedAd_Loading_Max();
    void Test_ShowRewardedInsterstitialAd_Max();
    void Test_ShowReward_All();
    void Test_ShowRewardedAd_Loading_All();
    void Test_ShowRewardedInsterstitialAd_All();
    void Test_Reward();
    void Test_Reward_Max();
    void Test_Reward_All();
    void Test_Reward_UnityAds();

    static void describe(engine::Layout<AdsController>& l);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    // False, with the debug line, when the adapter reference is empty.
    bool hasAdapter() const;
    bool hasBannerSlot(int index) const;  // logs a missing adapter or an empty table
    // The operations named after networks the game does not use.
    void noEffect() {}
    // The loading countdown; `earlyEnd` may end it before its time.
    engine::Routine loadingCountdown(Callback load, std::function<bool()> earlyEnd, Callback then);

    int closedSubscription_ = 0;
};
