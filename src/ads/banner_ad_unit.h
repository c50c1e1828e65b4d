#pragma once

#include <string>

#include "engine/layout.h"

// Where a banner slot sits; the values are the mediation SDK's positions.
enum class _bannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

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
