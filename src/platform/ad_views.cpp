/*
 * Runs the life of the ad views of one format, keyed by ad unit id. A load goes from create or
 * load through requestLoad, which settles the outcome at once and hands finishLoad to the SDK to
 * call; finishLoad updates the view and raises loaded or loadFailed. An impression is paid when a
 * view becomes both loaded and visible, from show or from finishLoad. Callbacks carry the id and
 * look the view up again, as it may have been destroyed meanwhile. Looks are stored apart from the
 * views and outlast them.
 */
#include "platform/ad_views.h"

#include "engine/elided_text.h"
#include "platform/mediation_sdk.h"
#include "platform/number_text.h"

namespace platform {

std::string AdViews::label(const std::string& adUnitId) const {
    return adFormatName(format_) + " " + engine::elided(adUnitId);
}

AdInfo AdViews::infoFor(const std::string& adUnitId) const {
    return {adUnitId, adFormatLabel(format_), sdk_.behaviour_.networkName,
            sdk_.behaviour_.of(format_).revenue};
}

AdViews::View* AdViews::find(const std::string& adUnitId) {
    auto it = views_.find(adUnitId);
    return it == views_.end() ? nullptr : &it->second;
}

void AdViews::create(const std::string& adUnitId, AdViewPosition position) {
    if (adUnitId.empty()) {
        sdk_.transcribe(adFormatName(format_) + " not created: the ad unit id is empty");
        return;
    }
    sdk_.transcribe(label(adUnitId) + " created at " + adViewPositionName(position));
    View& view = views_[adUnitId];
    // An id created twice starts over, hidden and unloaded at the new position, while its entry in
    // looks_ is left alone.
    view = View{};
    view.position = position;
    // A view starts loading as soon as it exists.
    requestLoad(adUnitId, view);
}

void AdViews::setExtraParameter(const std::string& adUnitId, const std::string& key,
                                const std::string& value) {
    sdk_.transcribe(label(adUnitId) + " extra parameter " + key + " = " + value);
    // The entry is made if the id is new, so a look can be set before its view exists.
    looks_[adUnitId].extraParameters[key] = value;
}

void AdViews::setBackgroundColor(const std::string& adUnitId, engine::Color colour) {
    sdk_.transcribe(label(adUnitId) + " background " + colour.toHex());
    looks_[adUnitId].background = colour;
}

void AdViews::load(const std::string& adUnitId) {
    View* view = find(adUnitId);
    if (!view) {
        sdk_.transcribe(label(adUnitId) + " load ignored: no such view was created");
        return;
    }
    requestLoad(adUnitId, *view);
}

void AdViews::requestLoad(const std::string& adUnitId, View& view) {
    if (view.loading) {
        sdk_.transcribe(label(adUnitId) + " already loading");
        return;
    }
    sdk_.transcribe(label(adUnitId) + " load requested");
    // This path neither marks the view as loading nor uses up an attempt, so failFirst counts only
    // loads requested after initialisation.
    if (!sdk_.initialized_) {
        sdk_.deliver([this, adUnitId] { finishLoad(adUnitId, false, AdErrorCode::SdkNotInitialized); });
        return;
    }
    const AdFormatBehaviour& b = sdk_.behaviour_.of(format_);
    // Attempts count from 0 over all ids held by this object. With failFirst = 2, attempts 0 and 1
    // fail and attempt 2 is the first that can fill.
    const int attempt = loadsAnswered_++;
    bool fills = b.fills && attempt >= b.failFirst;
    AdErrorCode code = b.errorCode;
    // Being offline overrides the configured outcome, but the attempt has already been counted.
    if (!sdk_.deviceOnline()) {
        fills = false;
        code = AdErrorCode::NoNetwork;
    }
    view.loading = true;
    // The outcome is captured by value, so losing or regaining the network during the wait does
    // not change it.
    sdk_.later(b.loadFrames, [this, adUnitId, fills, code] { finishLoad(adUnitId, fills, code); });
}

void AdViews::finishLoad(const std::string& adUnitId, bool fills, AdErrorCode code) {
    View* view = find(adUnitId);
    if (!view) return;  // destroyed while it loaded
    view->loading = false;
    if (!fills) {
        // A failed reload also takes away the ad the view had before, so a later show pays nothing
        // until a load succeeds.
        view->loaded = false;
        sdk_.transcribe(label(adUnitId) + " load failed (" + adErrorCodeName(code) + ")");
        loadFailed(adUnitId, AdError::of(code));
        return;
    }
    view->loaded = true;
    sdk_.transcribe(label(adUnitId) + " loaded");
    loaded(adUnitId, infoFor(adUnitId));
    // A view shown before its ad arrived pays here, and so does each successful reload while it
    // stays visible.
    if (view->visible) payImpression(adUnitId);
}

void AdViews::show(const std::string& adUnitId) {
    View* view = find(adUnitId);
    if (!view) {
        sdk_.transcribe(label(adUnitId) + " show ignored: no such view was created");
        return;
    }
    sdk_.transcribe(label(adUnitId) + " shown");
    // Showing a visible view again pays nothing, but hiding and then showing a loaded one pays
    // again.
    if (view->visible) return;
    view->visible = true;
    if (view->loaded) payImpression(adUnitId);
}

void AdViews::payImpression(const std::string& adUnitId) {
    // Network and revenue are read now and travel with the callback, so the event reports them as
    // they stood when the impression was earned.
    AdInfo info = infoFor(adUnitId);
    sdk_.deliver([this, adUnitId, info] {
        if (!find(adUnitId)) return;
        sdk_.transcribe(label(adUnitId) + " revenue paid: " + numberText(info.revenue) + " USD from " +
                        info.networkName);
        revenuePaid(adUnitId, info);
    });
}

void AdViews::hide(const std::string& adUnitId) {
    View* view = find(adUnitId);
    if (!view) {
        sdk_.transcribe(label(adUnitId) + " hide ignored: no such view was created");
        return;
    }
    sdk_.transcribe(label(adUnitId) + " hidden");
    view->visible = false;
}

void AdViews::destroy(const std::string& adUnitId) {
    if (views_.erase(adUnitId) == 0) {
        sdk_.transcribe(label(adUnitId) + " destroy ignored: no such view was created");
        return;
    }
    sdk_.transcribe(label(adUnitId) + " destroyed");
}

std::vector<AdViewSlotView> AdViews::views() const {
    std::vector<AdViewSlotView> out;
    for (const auto& [id, view] : views_) {
        AdViewSlotView v;
        v.format = format_;
        v.adUnitId = id;
        v.position = view.position;
        v.loaded = view.loaded;
        v.visible = view.visible;
        // An id without a look keeps the defaults of AdViewSlotView. Only the exact text "true"
        // makes a view adaptive; "True" or "1" does not.
        if (auto it = looks_.find(id); it != looks_.end()) {
            v.background = it->second.background;
            auto adaptive = it->second.extraParameters.find("adaptive_banner");
            v.adaptive = adaptive != it->second.extraParameters.end() && adaptive->second == "true";
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace platform
