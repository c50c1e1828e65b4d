#include "ads/bottom_left_banner_panel.h"

#include "ads/callads.h"

void BottomLeftBannerPanel::onEnable() {
    callads::Placements().show_bottom_left();
}

void BottomLeftBannerPanel::onDisable() {
    callads::Placements().hide_bottom_left();
}
