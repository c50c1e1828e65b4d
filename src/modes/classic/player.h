#pragma once

#include <string_view>

#include "engine/game_object.h"
#include "engine/routine.h"

class GameManager;

// On each classic city bus: the zones of the route. Each zone runs its
// event once and is destroyed: the destination stops ("complete1" to
// "complete6") and the end of the route ("final") complete the level, the
// second pick-up stop ("stoppoint6") and the two cut scenes ("celebration",
// "Trafic trigger") hold the bus while they play, and "fail" fails it.
class Player : public engine::Component {
    COACHLINE_COMPONENT(Player)
  public:
    engine::Ref<GameManager> manager;
    int cont = 0;  // bound by the level authors; unused

    // The destination number of a tag "complete1" .. "complete6"; 0 otherwise.
    static int destinationOf(std::string_view tag);

    static void describe(engine::Layout<Player>& l);

  protected:
    void triggerEnter(engine::GameObject& zone) override;

  private:
    void brake();
    void release();
    // What every holding zone does first: brake, hide the controls, and
    // destroy the zone so that it fires once.
    void hold(engine::GameObject& zone);

    void arrive(engine::GameObject& zone, int number);
    engine::Routine destination();
    engine::Routine secondPickUp();
    engine::Routine celebration();
    engine::Routine traffic();
    void setWalking(bool walking);
};
