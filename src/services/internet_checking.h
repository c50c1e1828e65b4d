#pragma once

#include "engine/game_object.h"
#include "engine/routine.h"

// Blocks the game while the device has no network: shows the no-internet
// panel and stops game time, and gives the time back as it was when the
// network returns. Re-evaluated every frame.
class InternetChecking : public engine::Component {
    COACHLINE_COMPONENT(InternetChecking)
  public:
    static inline engine::Ref<InternetChecking> instance;

    engine::Ref<engine::GameObject> InternetPanel;
    float currentTimeScale = 1;
    bool isInternetPanelActive = false;

    void RetryConnection();
    void TurnOnData();

    static void describe(engine::Layout<InternetChecking>& l);

  protected:
    void awake() override;
    void update() override;

  private:
    engine::Routine clearPanelFlagAtEndOfFrame();
};
