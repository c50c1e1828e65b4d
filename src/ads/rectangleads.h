#pragma once

#include "ads/bottom_left_banner_panel.h"

// The bottom-left banner follows the rectangle-ad panel.
class Rectangleads : public BottomLeftBannerPanel {
    COACHLINE_COMPONENT(Rectangleads)
};
