/*
 * Drives what the ad formats share: the start, the delayed events, the stack of full-screen ads
 * and their countdown. A show puts an ad on the stack and starts a tick that posts itself again
 * each frame while the stack is not empty. The tick ends countdowns, queues rewards and, when ads
 * close by themselves, removes them; otherwise closeFullScreenAd takes off the top one. Both ways
 * of closing go through takeOffScreen, which queues the hidden event.
 */
#include "platform/mediation_sdk.h"

#include <algorithm>
#include <utility>

#include "engine/elided_text.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace platform {

namespace {

uint64_t nextInstanceId() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

MediationSdk::MediationSdk(const Settings& settings)
    : sdkKey_(settings.ads.sdkKey), behaviour_(settings.ads.mediation), instanceId_(nextInstanceId()) {}

void MediationSdk::transcribe(const std::string& text) const {
    if (auto* e = engine::Engine::tryCurrent()) e->transcript().add("ads", text);
}

void MediationSdk::later(int frames, std::function<void()> call) {
    queue_.post(frames, std::move(call));
}

void MediationSdk::deliver(std::function<void()> event) {
    later(behaviour_.eventFrames, std::move(event));
}

// With no engine running the device counts as online.
bool MediationSdk::deviceOnline() const {
    auto* e = engine::Engine::tryCurrent();
    return !e || e->device().online();
}

double MediationSdk::realNow() {
    auto* e = engine::Engine::tryCurrent();
    return e ? e->clock().realtimeSinceStartup() : 0;
}

void MediationSdk::initializeSdk() {
    if (sdkKey_.empty()) {
        transcribe("start refused: no SDK key");
        engine::Log::error("The mediation SDK cannot start: the SDK key (ads.sdkKey in settings) is empty");
        return;
    }
    transcribe("start requested");
    later(behaviour_.initializeFrames, [this] {
        // Set before the event, so a handler of initialized can load ads without being refused.
        initialized_ = true;
        transcribe("initialised");
        initialized();
    });
}

void MediationSdk::showMediationDebugger() {
    transcribe("mediation debugger opened");
}

void MediationSdk::putOnScreen(FullScreenAds& ads, const AdInfo& info, double seconds, bool grantsReward) {
    onScreen_.push_back({nextSerial_++, &ads, info, realNow(), seconds, grantsReward});
    watchScreen();
}

void MediationSdk::watchScreen() {
    auto* e = engine::Engine::tryCurrent();
    if (!e || onScreen_.empty()) return;
    // One waiting tick serves the whole stack. A show in frame 200 sets the due frame to 201; a
    // second show in frame 200 finds 200 < 201 and posts nothing. A different engine fails the
    // first test, so a tick dropped with the old one does not block a new one.
    if (watchingEngine_ == e && e->clock().frameCount() < tickDueFrame_) return;
    watchingEngine_ = e;
    tickDueFrame_ = e->clock().frameCount() + 1;
    later(1, [this] {
        // Zero means no tick is waiting, which lets watchScreen at the end of tick post the next
        // one.
        tickDueFrame_ = 0;
        tick();
    });
}

void MediationSdk::tick() {
    const double now = realNow();
    for (size_t i = 0; i < onScreen_.size();) {
        OnScreen& ad = onScreen_[i];
        // An ad shown at 10.0 for 5 seconds stays up at 14.9 and ends at 15.0. The tiny addition
        // keeps a rounding error just below 5 from costing another frame.
        if (ad.countdownOver || now - ad.shownAt + 1e-9 < ad.seconds) {
            ++i;
            continue;
        }
        // An ad that waits for the player to close it stays in the list, and this flag keeps later
        // ticks from granting its reward again.
        ad.countdownOver = true;
        // Watched to the end: the reward comes before the close.
        if (ad.ads->format() == AdFormat::Rewarded && ad.grantsReward) {
            // Copies, because the event runs frames later, when the list entry that `ad` refers to
            // may be gone.
            FullScreenAds* ads = ad.ads;
            AdInfo info = ad.info;
            deliver([this, ads, info] {
                transcribe("rewarded reward received: " + engine::elided(info.adUnitIdentifier));
                ads->rewardReceived(info.adUnitIdentifier, AdReward{}, info);
            });
        }
        if (closesByItself_) {
            transcribe(adFormatName(ad.ads->format()) +
                       " closes by itself: " + engine::elided(ad.info.adUnitIdentifier));
            // The index does not advance: the erase moves the next ad into this place.
            takeOffScreen(i);
            continue;
        }
        ++i;
    }
    watchScreen();
}

void MediationSdk::takeOffScreen(size_t index) {
    // Copied before the erase, as the hidden event still needs the ad's details.
    OnScreen ad = onScreen_[index];
    onScreen_.erase(onScreen_.begin() + static_cast<std::ptrdiff_t>(index));
    deliver([this, ad] {
        transcribe(adFormatName(ad.ads->format()) + " hidden: " + engine::elided(ad.info.adUnitIdentifier));
        ad.ads->hidden(ad.info.adUnitIdentifier, ad.info);
    });
}

bool MediationSdk::closeFullScreenAd() {
    if (onScreen_.empty()) return false;
    // A reference is enough here, since it is last read before takeOffScreen erases the entry.
    const OnScreen& top = onScreen_.back();
    transcribe(adFormatName(top.ads->format()) + " closed by the player" +
               (top.countdownOver ? "" : " before its end") + ": " +
               engine::elided(top.info.adUnitIdentifier));
    takeOffScreen(onScreen_.size() - 1);
    return true;
}

bool MediationSdk::clickFullScreenAd() {
    if (onScreen_.empty()) return false;
    // A copy, unlike in closeFullScreenAd: the ad may have closed by the time the click is
    // reported.
    const OnScreen top = onScreen_.back();
    transcribe(adFormatName(top.ads->format()) + " click: " + engine::elided(top.info.adUnitIdentifier));
    deliver([this, top] {
        transcribe(adFormatName(top.ads->format()) +
                   " clicked: " + engine::elided(top.info.adUnitIdentifier));
        top.ads->clicked(top.info.adUnitIdentifier, top.info);
    });
    return true;
}

AdScreen MediationSdk::screen() const {
    AdScreen out;
    const double now = realNow();
    for (const auto& ad : onScreen_)
        out.fullScreen.push_back({ad.ads->format(), ad.info.adUnitIdentifier, ad.info.networkName,
                                  ad.countdownOver ? 0 : std::max(0.0, ad.seconds - (now - ad.shownAt))});
    for (const auto& v : banners_.views()) out.views.push_back(v);
    for (const auto& v : mediumRectangles_.views()) out.views.push_back(v);
    return out;
}

MediationSdk& MediationSdk::current() {
    if (MediationSdk* service = installedService()) return *service;
    static MediationSdk shared(Settings::current());
    return shared;
}

}  // namespace platform
