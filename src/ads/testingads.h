#pragma once

#include "engine/game_object.h"

// The buttons of a test screen that drive the ads controller directly.
class Testingads : public engine::Component {
    COACHLINE_COMPONENT(Testingads)
  public:
    void ShowBanner_MAX(int index);
    void HideBanner_MAX(int index);
    void ShowInterStitial_MAX();
    void ShowRewarded_MAX();
    void REWARD();
    // The controller's operations of a network the game does not use: they do nothing.
    void ShowBanner_Admob(int index);
    void ShowInterStitial_Admob();
    void ShowInterStitialLoading_Admob();

    static void describe(engine::Layout<Testingads>& l);

  private:
    void noEffect() {}
};
