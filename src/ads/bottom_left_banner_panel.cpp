/*
 * Counts the enabled panels in one file-wide counter and asks callads for the bottom-left banner
 * at each enable, but for its removal only when the count is back at zero.
 */
#include "ads/bottom_left_banner_panel.h"

#include "ads/callads.h"
#include "engine/run_context.h"

namespace {
int openHelperPanels = 0;
}  // namespace

int BottomLeftBannerPanel::openPanels() {
    return openHelperPanels;
}

void BottomLeftBannerPanel::onEnable() {
    ++openHelperPanels;
    callads::Placements().show_bottom_left();
}

void BottomLeftBannerPanel::onDisable() {
    if (openHelperPanels > 0) --openHelperPanels;
    if (openHelperPanels == 0) callads::Placements().hide_bottom_left();
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(openHelperPanels);
