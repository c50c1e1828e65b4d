#pragma once

#include "engine/game_object.h"

class GameplayController;

// The driver on foot, on the route levels that start on foot: standing in
// the bus's boarding zone (tagged "drive") shows the drive button, and
// pressing it puts him in the bus and hands the level over to driving.
class ManScript : public engine::Component {
    COACHLINE_COMPONENT(ManScript)
  public:
    engine::Ref<engine::GameObject> drivebtn;
    engine::Ref<engine::GameObject> blackpanel;
    engine::Ref<GameplayController> manager;

    void Drive();

    static void describe(engine::Layout<ManScript>& l);

  protected:
    void triggerEnter(engine::GameObject& zone) override;
    void triggerExit(engine::GameObject& zone) override;

  private:
    engine::Routine boardingCut(engine::Ref<engine::GameObject> stopZone);
};
