#pragma once

#include "ads/bottom_left_banner_panel.h"

// The bottom-left banner follows the loading panel.
class AddLoadingscript : public BottomLeftBannerPanel {
    COACHLINE_COMPONENT(AddLoadingscript)
};
