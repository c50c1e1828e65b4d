#include "ads/bottom_left_banner_panel.h"

#include "ads/callads.h"

void BottomLeftBannerPanel::onEnable() {
    callads::Instance()->show_bottom_left();
}

void BottomLeftBannerPanel::onDisable() {
    callads::Instance()->hide_bottom_left();
}
