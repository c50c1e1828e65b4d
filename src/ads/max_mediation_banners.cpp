// MaxMediation: the banner slots — creation at the SDK's start, their
// events, show, load, hide and destroy, and hiding them behind full-screen ads.

#include <array>

#include "ads/ad_text.h"
#include "ads/max_mediation.h"
#include "engine/log.h"
#include "platform/mediation_sdk.h"
#include "services/ad_impression.h"

namespace {

// The row → centre rule of adaptive banners, indexed by the authored position.
constexpr std::array<int, 9> kAdaptivePositions = {1, 1, 1, 3, 3, 3, 7, 7, 7};

// Positions run from 0 to 8, and this check guards the lookup in kAdaptivePositions, which has
// nine entries. For any other authored value CreateBanner leaves the slot's stored position as it
// was.
bool knownPosition(int position) {
    return position >= 0 && position < 9;
}

}  // namespace

// An index counts only when it lies in both tables: with three units and two ids, index 2 is
// refused. Callers go on to index _bannerLoaded, _bannerShowing and _bannerShowingForAllADs
// without a further check, so those must be at least as long as the shorter table.
bool MaxMediation::bannerIndexInRange(int index) const {
    return index >= 0 && index < static_cast<int>(_BannerAdUnit.size()) &&
           index < static_cast<int>(_BannerAdId.size());
}

// CreateBanner makes the same choice by size, so show, load, hide and destroy reach the object
// that created the view. The slot is not checked here; callers must have passed the range test.
platform::AdViews& MaxMediation::viewsOf(size_t slot) const {
    return _BannerAdUnit[slot].bannerSize == BannerSize::MediumRectangle ? sdk().mediumRectangles()
                                                                         : sdk().banners();
}

bool MaxMediation::bannerSlotUsable(int index) const {
    if (lowRam) {
        PrintStatus("LowRAM");
        return false;
    }
    if (_BannerAdUnit.empty()) {
        PrintStatus("_BannerAdUnit " + std::to_string(index) + " is Null");
        return false;
    }
    if (!bannerIndexInRange(index)) {
        PrintStatus("_bannerViews " + std::to_string(index) + " is Out of bound");
        return false;
    }
    return true;
}

void MaxMediation::SubscribeBannerEvents() {
    // Once per format, not per slot: each event updates every slot of its id,
    // so one subscription per slot would count an impression several times.
    for (platform::AdViews* views : {&sdk().banners(), &sdk().mediumRectangles()}) {
        views->loaded.add(*this, [this](const std::string& id, const platform::AdInfo&) {
            PrintStatus("Banner loaded");
            // Several slots may carry the same id, so the whole table is searched and each match
            // is marked. The handler shows nothing itself: a banner asked for before it had loaded
            // needs another Show_BannerAd call.
            for (size_t i = 0; i < _BannerAdId.size() && i < _bannerLoaded.size(); ++i)
                if (_BannerAdId[i] == id) _bannerLoaded[i] = true;
        });
        views->loadFailed.add(*this, [this](const std::string& id, const platform::AdError& error) {
            // No retry is scheduled here, unlike the full-screen formats. With the flag down, the
            // next Show_BannerAd asks for a load again.
            for (size_t i = 0; i < _BannerAdId.size() && i < _bannerLoaded.size(); ++i)
                if (_BannerAdId[i] == id) _bannerLoaded[i] = false;
            PrintStatus("Banner failed to load with error code: " + platform::adErrorCodeName(error.code));
        });
        views->revenuePaid.add(*this, [this](const std::string&, const platform::AdInfo& info) {
            sendImpression(info);
            engine::Log::info("Banner ad revenue paid");
        });
    }
}

void MaxMediation::CreateBanner(int index) {
    _bannerAd& slot = _BannerAdUnit[static_cast<size_t>(index)];
    // A slot beyond the end of the id table gets an empty id. The index is not checked against
    // _BannerAdUnit, so the caller must keep it in range.
    const std::string id = static_cast<size_t>(index) < _BannerAdId.size()
                               ? _BannerAdId[static_cast<size_t>(index)]
                               : std::string();
    const int authored = static_cast<int>(slot.AdPosition);
    auto& mediation = sdk();
    switch (slot.bannerSize) {
        case BannerSize::Banner:
            mediation.banners().setExtraParameter(id, "adaptive_banner", "false");
            if (knownPosition(authored)) slot._banner_position = authored;
            mediation.banners().create(id, static_cast<platform::AdViewPosition>(slot._banner_position));
            break;
        case BannerSize::Adaptive:
            mediation.banners().setExtraParameter(id, "adaptive_banner", "true");
            // Adaptive banners keep only the row of the authored position: 5 lies in the middle
            // row and becomes 3, and 8 becomes 7.
            if (knownPosition(authored))
                slot._banner_position = kAdaptivePositions[static_cast<size_t>(authored)];
            mediation.banners().create(id, static_cast<platform::AdViewPosition>(slot._banner_position));
            break;
        case BannerSize::MediumRectangle:
            mediation.mediumRectangles().setExtraParameter(id, "adaptive_banner", "true");
            if (knownPosition(authored)) slot._adviewposition = authored;
            mediation.mediumRectangles().create(id,
                                                static_cast<platform::AdViewPosition>(slot._adviewposition));
            break;
        default:
            PrintStatus("Nothing _BannerAdUnit[index].bannerSize");
            break;
    }
    mediation.banners().setBackgroundColor(id, engine::Color{0, 0, 0, 1});
}

bool MaxMediation::CanShowBanner(int index) {
    if (lowRam) {
        PrintStatus("LowRAM");
        return false;
    }
    if (_BannerAdUnit.empty()) {
        PrintStatus("_BannerAdUnit is Null");
        return false;
    }
    // An index outside the table is for Show_BannerAd to report.
    if (bannerIndexInRange(index)) {
        const auto i = static_cast<size_t>(index);
        if (ads::trimmed(_BannerAdId[i]).empty()) {
            PrintStatus("_BannerAdId is IsNullOrWhiteSpace");
            return false;
        }
        // The slot is hidden behind a full-screen ad and restoreBanners is to bring it back, so a
        // show in between is refused.
        if (i < _bannerShowingForAllADs.size() && _bannerShowingForAllADs[i]) {
            PrintStatus(
                "_bannerShowingForAllADs True"
                "is true");
            return false;
        }
    }
    PrintStatus("_Banner Show called");
    return true;
}

void MaxMediation::Show_BannerAd(int index) {
    if (!CanShowBanner(index)) {
        PrintStatus("CanShowBanner is False");
        return;
    }
    if (!bannerIndexInRange(index)) {
        PrintStatus("_bannerViews " + std::to_string(index) + " is Out of bound");
        return;
    }
    const auto i = static_cast<size_t>(index);
    // Without a fill the call becomes a load request. The slot is marked as not showing, so
    // HideActiveBanners will not note it for a later restore.
    if (_BannerAdId[i].empty() || !_bannerLoaded[i]) {
        _bannerShowing[i] = false;
        Load_BannerAd(index);
        return;
    }
    viewsOf(i).show(_BannerAdId[i]);
    _bannerShowing[i] = true;
}

void MaxMediation::Load_BannerAd(int index) {
    if (!bannerIndexInRange(index)) {
        PrintStatus("_bannerViews " + std::to_string(index) + " is Out of bound");
        return;
    }
    const auto i = static_cast<size_t>(index);
    if (_BannerAdId[i].empty()) {
        PrintStatus("_BannerAdId at index" + std::to_string(index) + " is string.Empty");
        return;
    }
    viewsOf(i).load(_BannerAdId[i]);
}

void MaxMediation::Hide_BannerAd(int index) {
    PrintStatus("_Banner Hide called");
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (_BannerAdUnit.empty()) {
        PrintStatus("_BannerAdUnit " + std::to_string(index) + " is Null");
        return;
    }
    if (_BannerAdId.empty()) {
        PrintStatus("_BannerAdId is null");
        return;
    }
    if (!bannerIndexInRange(index)) {
        PrintStatus("_bannerViews " + std::to_string(index) + " is Out of bound");
        return;
    }
    const auto i = static_cast<size_t>(index);
    viewsOf(i).hide(_BannerAdId[i]);
    _bannerShowing[i] = false;
    // An explicit hide also drops the restore mark, so a banner hidden this way during a
    // full-screen ad is not brought back by restoreBanners.
    _bannerShowingForAllADs[i] = false;
}

// Leaves _bannerShowingForAllADs alone, because that mark, raised by HideActiveBanners, is what
// restoreBanners goes by.
void MaxMediation::Hide_BannerAdForADs(int index) {
    if (!bannerSlotUsable(index)) return;
    const auto i = static_cast<size_t>(index);
    if (ads::trimmed(_BannerAdId[i]).empty()) {
        PrintStatus("_BannerAdId is null");
        return;
    }
    viewsOf(i).hide(_BannerAdId[i]);
    _bannerShowing[i] = false;
}

void MaxMediation::Destroy_BannerAd(int index) {
    PrintStatus("_Banner Destroy Called");
    if (!bannerSlotUsable(index)) return;
    const auto i = static_cast<size_t>(index);
    viewsOf(i).destroy(_BannerAdId[i]);
    // With the loaded flag down, a later Show_BannerAd asks for a load instead of showing the
    // destroyed view.
    _bannerLoaded[i] = false;
    _bannerShowing[i] = false;
    _bannerShowingForAllADs[i] = false;
}

void MaxMediation::HideActiveBanners() {
    PrintStatus("HideActiveBanners");
    // A restore still waiting out its half second could otherwise show the banners again after
    // this hide, since AnyFullScreenAdShowing_Max turns true only at the displayed event.
    stopRoutine(restoreRoutine_);
    restoreRoutine_ = {};
    if (_BannerAdId.empty()) {
        PrintStatus("_BannerAdId is null");
        return;
    }
    for (size_t i = 0; i < _bannerShowing.size(); ++i) {
        // On a second call in a row the slots are already marked as not showing, so they are
        // skipped and the restore marks of the first call survive.
        if (!_bannerShowing[i]) continue;
        _bannerShowingForAllADs[i] = true;
        Hide_BannerAdForADs(static_cast<int>(i));
    }
}

void MaxMediation::ShowActiveBanners() {
    restoreRoutine_ = startRoutine(restoreBanners());
}

engine::Routine MaxMediation::restoreBanners() {
    co_await engine::waitRealtime(0.5);
    // Another full-screen ad may have come up during the half second. The marks stay set then, so
    // the next ShowActiveBanners can still restore these slots.
    if (AnyFullScreenAdShowing_Max()) {
        PrintStatus("AnyFullScreenAdShowing_Max returned False, means Any Full Screen Ad Already Active");
        co_return;
    }
    for (size_t i = 0; i < _bannerShowingForAllADs.size(); ++i) {
        if (!_bannerShowingForAllADs[i]) continue;
        // The mark has to go first: CanShowBanner refuses a slot that still carries it.
        _bannerShowingForAllADs[i] = false;
        Show_BannerAd(static_cast<int>(i));
    }
}
