#pragma once

#include "platform/installable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "platform/ad_screen.h"
#include "platform/ad_views.h"
#include "platform/full_screen_ads.h"
#include "platform/main_thread_queue.h"
#include "platform/mediation_settings.h"
#include "platform/settings.h"

namespace platform {

// The ad mediation SDK's stand-in. It behaves, as far as the game can see,
// like the real one: it starts with a notification; serves interstitial,
// rewarded and app-open ads, banners and medium rectangles; and reports
// every outcome as an event on the main thread frames after its cause. What
// it answers comes from settings (ads.mediation) and may be changed while it
// runs. A full-screen ad counts down in real time; it closes by itself at the
// end unless the window takes over closing. Every request and event is
// written to the transcript ("ads" lines); the SDK key never is.
class MediationSdk : public Installable<MediationSdk> {
  public:
    explicit MediationSdk(const Settings& settings);
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    // Every request is answered with `initialized`, frames later; without an SDK key there is no answer.
    void initializeSdk();
    bool isInitialized() const { return initialized_; }
    engine::Event<> initialized;
    void showMediationDebugger();

    FullScreenAds& interstitials() { return interstitials_; }
    FullScreenAds& rewardedAds() { return rewardedAds_; }
    FullScreenAds& appOpenAds() { return appOpenAds_; }
    AdViews& banners() { return banners_; }
    AdViews& mediumRectangles() { return mediumRectangles_; }

    // The outcomes; a change applies from the next request on.
    MediationSettings& behaviour() { return behaviour_; }
    const MediationSettings& behaviour() const { return behaviour_; }

    // Headless, a full-screen ad closes by itself when its countdown ends; the
    // window switches this off and closes it with its close control.
    void setClosesByItself(bool closes) { closesByItself_ = closes; }
    bool closesByItself() const { return closesByItself_; }
    // The player's controls on the full-screen ad on top: closing it at once
    // (before its countdown ends, a rewarded ad grants nothing) or clicking
    // it. False when no full-screen ad is on the screen.
    bool closeFullScreenAd();
    bool clickFullScreenAd();
    AdScreen screen() const;

    // Tells one SDK of a run from another, also when one is made where an old one stood.
    uint64_t instanceId() const { return instanceId_; }

    // The SDK of this run; when none is installed, a shared one made from the current settings.
    static MediationSdk& current();

  private:
    friend class FullScreenAds;
    friend class AdViews;

    struct OnScreen {
        uint64_t serial;
        FullScreenAds* ads;
        AdInfo info;
        double shownAt;
        double seconds;
        bool grantsReward;
        bool countdownOver = false;
    };

    void transcribe(const std::string& text) const;
    // Raises an event eventFrames frames from now.
    void deliver(std::function<void()> event);
    void later(int frames, std::function<void()> call);
    bool deviceOnline() const;
    static double realNow();

    void putOnScreen(FullScreenAds& ads, const AdInfo& info, double seconds, bool grantsReward);
    void watchScreen();
    void tick();
    void takeOffScreen(size_t index);

    std::string sdkKey_;
    MediationSettings behaviour_;
    MainThreadQueue queue_;
    FullScreenAds interstitials_{*this, AdFormat::Interstitial};
    FullScreenAds rewardedAds_{*this, AdFormat::Rewarded};
    FullScreenAds appOpenAds_{*this, AdFormat::AppOpen};
    AdViews banners_{*this, AdFormat::Banner};
    AdViews mediumRectangles_{*this, AdFormat::MediumRectangle};
    std::vector<OnScreen> onScreen_;  // bottom to top
    bool initialized_ = false;
    bool closesByItself_ = true;
    // The countdown's tick, posted frame by frame while an ad is up; a tick
    // lost with an engine that shut down is posted again by the next show.
    const void* watchingEngine_ = nullptr;
    int64_t tickDueFrame_ = 0;
    uint64_t nextSerial_ = 1;
    uint64_t instanceId_;
};

}  // namespace platform
