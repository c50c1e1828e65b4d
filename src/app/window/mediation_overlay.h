#pragma once

#include "app/window/ad_overlay.h"

namespace app::window {

// What the mediation stand-in has on screen, as the window draws it: the
// full-screen ad on top with its countdown and close control, and every
// loaded, shown banner and medium rectangle at its position.
class MediationOverlay : public AdOverlaySource {
  public:
    std::optional<FullScreenAd> fullScreenAd() const override;
    std::vector<BannerAd> banners() const override;
    void closePressed() override;
};

}  // namespace app::window
