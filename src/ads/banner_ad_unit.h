#pragma once

#include <string>

#include "engine/layout.h"
#include "platform/ad_view_position.h"

// Where a banner slot sits: the mediation SDK's positions.
using _bannerPosition = platform::AdViewPosition;

enum class BannerSize { Banner = 0, Adaptive = 1, MediumRectangle = 2 };

// One banner slot of the mediation adapter. The ids come from settings
// (ads.banners, by slot); the layout gives the position and the size.
struct _bannerAd {
    std::string ANDROID;
    std::string IOS;
    _bannerPosition AdPosition = _bannerPosition::TopCenter;
    BannerSize bannerSize = BannerSize::Banner;
    // The SDK position last computed for a banner and for a medium rectangle.
    int _banner_position = 0;
    int _adviewposition = 0;
};

template <>
struct engine::FieldTraits<_bannerAd> {
    static void bind(_bannerAd& out, const LayoutValue& v, BindContext& ctx);
};
