/*
 * Carries one ad format's ads from load to show and queues the events that report what happened. A
 * load marks its id as Loading, and finishLoad later turns that into Loaded or removes the id. A
 * show needs a Loaded id, removes it and hands the ad to the SDK, which counts it down and takes
 * it off the screen. The SDK's queue carries the events, so handlers run after load or show has
 * returned.
 */
#include "platform/full_screen_ads.h"

#include "engine/elided_text.h"
#include "platform/mediation_sdk.h"
#include "platform/number_text.h"

namespace platform {

AdInfo FullScreenAds::infoFor(const std::string& adUnitId) const {
    const AdFormatBehaviour& b = sdk_.behaviour_.of(format_);
    return {adUnitId, adFormatLabel(format_), sdk_.behaviour_.networkName, b.revenue};
}

void FullScreenAds::load(const std::string& adUnitId) {
    const std::string name = adFormatName(format_);
    sdk_.transcribe(name + " load requested: " + engine::elided(adUnitId));
    // Unspecified stands for "no refusal" here. An empty id is tested first, so it is reported as
    // such even before the SDK has started.
    AdErrorCode refusal = AdErrorCode::Unspecified;
    if (adUnitId.empty())
        refusal = AdErrorCode::InvalidAdUnitId;
    else if (!sdk_.initialized_)
        refusal = AdErrorCode::SdkNotInitialized;
    if (refusal != AdErrorCode::Unspecified) {
        sdk_.deliver([this, adUnitId, refusal] { finishLoad(adUnitId, false, refusal); });
        return;
    }
    auto it = units_.find(adUnitId);
    if (it != units_.end() && it->second == UnitState::Loading) {
        sdk_.transcribe(name + " already loading: " + engine::elided(adUnitId));
        return;
    }
    if (it != units_.end() && it->second == UnitState::Loaded) {
        // The state stays Loaded and no attempt is counted, so repeated loads do not use up
        // failFirst.
        sdk_.deliver([this, adUnitId] { finishLoad(adUnitId, true, AdErrorCode::Unspecified); });
        return;
    }
    const AdFormatBehaviour& b = sdk_.behaviour_.of(format_);
    // The count belongs to the format, not to the id, and starts at 0. With failFirst 2, attempts
    // 0 and 1 fail and attempt 2 is the first that can fill, whichever ids they were for. An
    // attempt made offline counts too.
    const int attempt = loadsAnswered_++;
    bool fills = b.fills && attempt >= b.failFirst;
    AdErrorCode code = b.errorCode;
    if (!sdk_.deviceOnline()) {
        fills = false;
        code = AdErrorCode::NoNetwork;
    }
    units_[adUnitId] = UnitState::Loading;
    // The outcome is fixed now and only reported loadFrames later; a change of settings or
    // connection in between does not alter it.
    sdk_.later(b.loadFrames, [this, adUnitId, fills, code] { finishLoad(adUnitId, fills, code); });
}

void FullScreenAds::finishLoad(const std::string& adUnitId, bool fills, AdErrorCode code) {
    const std::string name = adFormatName(format_);
    if (fills) {
        // The state changes before the event is raised, so a handler of loaded can call show at
        // once.
        units_[adUnitId] = UnitState::Loaded;
        sdk_.transcribe(name + " loaded: " + engine::elided(adUnitId));
        loaded(adUnitId, infoFor(adUnitId));
        return;
    }
    // Only the load that was under way ends; a ready ad of the same id stays ready.
    if (auto it = units_.find(adUnitId); it != units_.end() && it->second == UnitState::Loading)
        units_.erase(it);
    AdError error = AdError::of(code);
    sdk_.transcribe(name + " load failed: " + engine::elided(adUnitId) + " (" + adErrorCodeName(code) + ")");
    loadFailed(adUnitId, error);
}

bool FullScreenAds::isReady(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second == UnitState::Loaded;
}

void FullScreenAds::show(const std::string& adUnitId) {
    const std::string name = adFormatName(format_);
    sdk_.transcribe(name + " show requested: " + engine::elided(adUnitId));
    // Network name and revenue are copied at the time of the show, so the events that follow
    // report the same values even if the settings change meanwhile.
    AdInfo info = infoFor(adUnitId);
    auto failToDisplay = [this, adUnitId, info, name](AdErrorCode code) {
        sdk_.deliver([this, adUnitId, info, name, code] {
            sdk_.transcribe(name + " display failed: " + engine::elided(adUnitId) + " (" +
                            adErrorCodeName(code) + ")");
            displayFailed(adUnitId, AdError::of(code), info);
        });
    };
    if (!isReady(adUnitId)) {
        failToDisplay(AdErrorCode::FullscreenAdNotReady);
        return;
    }
    // This comes before the displayFails test, so an ad that fails to display is gone as well and
    // its id needs a new load.
    units_.erase(adUnitId);  // a shown ad is used up
    const AdFormatBehaviour& b = sdk_.behaviour_.of(format_);
    if (b.displayFails) {
        failToDisplay(AdErrorCode::AdDisplayFailed);
        return;
    }
    sdk_.putOnScreen(*this, info, b.showSeconds, b.grantsReward);
    sdk_.deliver([this, adUnitId, info, name] {
        sdk_.transcribe(name + " displayed: " + engine::elided(adUnitId));
        displayed(adUnitId, info);
    });
    // Posted after displayed with the same delay; the queue keeps posting order within a frame, so
    // revenue is reported second.
    sdk_.deliver([this, adUnitId, info, name] {
        sdk_.transcribe(name + " revenue paid: " + numberText(info.revenue) + " USD from " +
                        info.networkName + " for " + engine::elided(adUnitId));
        revenuePaid(adUnitId, info);
    });
}

}  // namespace platform
