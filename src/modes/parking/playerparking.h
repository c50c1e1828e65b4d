#pragma once

#include "engine/game_object.h"

class GameManagerParking;

// On each parking vehicle: entering the bay's zone (tagged "complete") parks
// the vehicle, shows its parked view and completes the level 6 s later.
class Playerparking : public engine::Component {
    COACHLINE_COMPONENT(Playerparking)
  public:
    engine::Ref<GameManagerParking> manager;
    int cont = 0;

    static void describe(engine::Layout<Playerparking>& l);

  protected:
    void triggerEnter(engine::GameObject& zone) override;
};
