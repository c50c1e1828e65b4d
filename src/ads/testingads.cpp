/*
 * Forwards the operations of a test screen to the AdsController singleton, the _MAX ones by direct
 * method calls and the _Admob ones by operation name. Each forwarding call needs
 * AdsController::Instance to be set already.
 */
#include "ads/testingads.h"

#include "ads/ads_controller.h"
#include "engine/log.h"

void Testingads::describe(engine::Layout<Testingads>& l) {
    l.op("ShowBanner_MAX", &Testingads::ShowBanner_MAX);
    l.op("HideBanner_MAX", &Testingads::HideBanner_MAX);
    l.op("ShowInterStitial_MAX", &Testingads::ShowInterStitial_MAX);
    l.op("ShowRewarded_MAX", &Testingads::ShowRewarded_MAX);
    l.op("REWARD", &Testingads::REWARD);
    l.op("ShowBanner_Admob", &Testingads::ShowBanner_Admob);
    l.op("ShowInterStitial_Admob", &Testingads::ShowInterStitial_Admob);
    l.op("ShowInterStitialLoading_Admob", &Testingads::ShowInterStitialLoading_Admob);
    // These names share one empty handler, so a button bound to any of them still finds an
    // operation on this component.
    for (const char* name :
         {"HideBanner_Admob", "DestroyBanner_Admob", "ShowRewarded_Admob", "ShowRewardedLoading_Admob",
          "ShowRewardedInterstitial_Admob", "ShowRewardedInterstitialLoading_Admob"})
        l.op(name, &Testingads::noEffect);
}

void Testingads::ShowBanner_MAX(int index) {
    AdsController::Instance->ShowBannerAd_Max(index);
}

void Testingads::HideBanner_MAX(int index) {
    AdsController::Instance->HideBannerAd_Max(index);
}

void Testingads::ShowInterStitial_MAX() {
    AdsController::Instance->ShowInterstitialAd_Max();
}

void Testingads::ShowRewarded_MAX() {
    // The reward may come after this panel is gone.
    engine::Ref<Testingads> self(*this);
    AdsController::Instance->ShowRewardedAd_Max(
        [self] {
            // The reference tests false once this component is gone, and a late reward is then
            // dropped.
            if (self) self->REWARD();
        },
        nullptr);
}

// Also registered as an operation, so a button can run the reward step without showing an ad.
void Testingads::REWARD() {
    engine::Log::info("REWARDED");
}

void Testingads::ShowBanner_Admob(int index) {
    // The controller's operation is found by its text, so a rename there has to be repeated here
    // by hand.
    AdsController::Instance->callOperation("ShowBannerAd_Admob", index);
}

void Testingads::ShowInterStitial_Admob() {
    AdsController::Instance->callOperation("ShowInterstitialAd_Admob");
}

void Testingads::ShowInterStitialLoading_Admob() {
    AdsController::Instance->callOperation("ShowInterstitialAd_Loading_Admob");
}
