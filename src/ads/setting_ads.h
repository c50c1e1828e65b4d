#pragma once

#include "ads/bottom_left_banner_panel.h"

// The bottom-left banner follows a settings panel.
class SettingAds : public BottomLeftBannerPanel {
    COACHLINE_COMPONENT(SettingAds)
};
