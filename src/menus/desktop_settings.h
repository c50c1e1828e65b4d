#pragma once

#include "engine/widgets.h"

// The settings panel's desktop rows: the switch for the full-screen ads the
// player did not ask for (interstitials and app-open ads), and the key list.
// The switch's two buttons show its state: the one in force is not
// interactable. The key list's panel fills its texts (two columns) from the
// bindings the window reports.
class DesktopSettings : public engine::Component {
    COACHLINE_COMPONENT(DesktopSettings)
  public:
    engine::Ref<engine::Button> adsOnButton;
    engine::Ref<engine::Button> adsOffButton;
    engine::Ref<engine::GameObject> keysPanel;
    engine::Ref<engine::Text> keysLeft;
    engine::Ref<engine::Text> keysRight;

    void AdsOn();
    void AdsOff();
    void ShowKeys();
    void HideKeys();

    static void describe(engine::Layout<DesktopSettings>& l);

  protected:
    void start() override;

  private:
    void showAdsSwitch();
};
