/*
 * Turns the ad SDK's current screen into the plain structs the window draws, and passes a press of
 * the close control back to the SDK. Nothing is cached here: each query reads the screen afresh,
 * so a closed ad disappears once the SDK stops reporting it.
 */
#include "app/window/mediation_overlay.h"

#include "platform/mediation_sdk.h"

namespace app::window {

namespace {

BannerPosition toBannerPosition(platform::AdViewPosition p) {
    using P = platform::AdViewPosition;
    switch (p) {
        case P::TopLeft:
            return BannerPosition::TopLeft;
        case P::TopCenter:
            return BannerPosition::TopCenter;
        case P::TopRight:
            return BannerPosition::TopRight;
        case P::Centered:
            return BannerPosition::Centered;
        case P::CenterLeft:
            return BannerPosition::CenterLeft;
        case P::CenterRight:
            return BannerPosition::CenterRight;
        case P::BottomLeft:
            return BannerPosition::BottomLeft;
        case P::BottomCenter:
            return BannerPosition::BottomCenter;
        case P::BottomRight:
            return BannerPosition::BottomRight;
    }
    // Reached only by a value that matches no case above; such a banner goes to the bottom centre.
    return BannerPosition::BottomCenter;
}

}  // namespace

std::optional<FullScreenAd> MediationOverlay::fullScreenAd() const {
    // The screen stays in a named local because top may point into it while the fields below are
    // copied.
    platform::AdScreen screen = platform::MediationSdk::current().screen();
    const platform::FullScreenAdView* top = screen.top();
    if (!top) return std::nullopt;
    FullScreenAd ad;
    ad.kind = platform::adFormatName(top->format);
    ad.adUnit = top->adUnitId;
    ad.secondsLeft = static_cast<float>(top->secondsLeft);
    // On the desktop every full-screen ad closes at once; a rewarded one pays only once its countdown is
    // over.
    ad.closable = true;
    return ad;
}

std::vector<BannerAd> MediationOverlay::banners() const {
    std::vector<BannerAd> out;
    for (const auto& view : platform::MediationSdk::current().screen().views) {
        // A view must be both loaded and visible; one that is loaded but hidden yields no banner.
        if (!view.loaded || !view.visible) continue;
        BannerAd banner;
        banner.position = toBannerPosition(view.position);
        // Phone sizes (320 x 50 and 300 x 250 points) on the 1920 x 1080 canvas.
        bool rectangle = view.format == platform::AdFormat::MediumRectangle;
        // A 300 x 250 rectangle doubles to 600 x 500; every other format gets 728 x 90.
        banner.width = rectangle ? 600 : 728;
        banner.height = rectangle ? 500 : 90;
        banner.label = view.adUnitId;
        out.push_back(banner);
    }
    return out;
}

void MediationOverlay::closePressed() {
    platform::MediationSdk::current().closeFullScreenAd();
}

}  // namespace app::window
