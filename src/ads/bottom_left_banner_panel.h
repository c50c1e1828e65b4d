#pragma once

#include "engine/component.h"

// Shows the bottom-left banner while the panel that carries it is visible,
// and hides it with the panel. The flags are read again at every change.
class BottomLeftBannerPanel : public engine::Component {
  protected:
    void onEnable() override;
    void onDisable() override;
};
