#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "platform/ad_info.h"
#include "platform/ad_view_position.h"

namespace platform {

// A full-screen ad as it stands on the screen.
struct FullScreenAdView {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string networkName;
    double secondsLeft = 0;  // of its countdown, in real time; 0 once it may be closed with its reward
};

// A banner or medium rectangle the SDK holds.
struct AdViewSlotView {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdViewPosition position = AdViewPosition::TopCenter;
    bool loaded = false;
    bool visible = false;   // shown; drawn only once loaded as well
    bool adaptive = false;  // the "adaptive_banner" extra parameter is "true"
    engine::Color background{0, 0, 0, 1};
};

// What the mediation SDK has on the screen, for the window to draw: the
// full-screen ads from the bottom one to the top one, and every ad view.
struct AdScreen {
    std::vector<FullScreenAdView> fullScreen;
    std::vector<AdViewSlotView> views;

    const FullScreenAdView* top() const { return fullScreen.empty() ? nullptr : &fullScreen.back(); }
};

}  // namespace platform
