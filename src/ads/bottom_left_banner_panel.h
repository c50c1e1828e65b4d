#pragma once

#include "engine/component.h"

// Shows the bottom-left banner while the panel that carries it is visible,
// and hides it with the panel. The flags are read again at every change.
// Panels open over one another (the keys page over the settings, a loading
// cover over the pause panel it replaces): the banner goes only when the last
// of them closes, so no panel that asked for it is left without it.
class BottomLeftBannerPanel : public engine::Component {
  public:
    // How many panels carrying a helper are open now.
    static int openPanels();

  protected:
    void onEnable() override;
    void onDisable() override;
};
