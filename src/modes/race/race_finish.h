#pragma once

#include "engine/game_object.h"
#include "engine/layout_list.h"

class GameManagerRace;

// On the finish zone of an opponent race: the first vehicle across decides
// it. The player first ("Player") brakes the opponents and plays the
// winner's ceremony, then completes the level; an opponent first ("enemy")
// brakes everyone, removes the zone and fails the level.
class RaceFinish : public engine::Component {
    COACHLINE_COMPONENT(RaceFinish)
  public:
    // The level's opponents, [0] the leader: each its bus or a part of it.
    engine::LayoutList<engine::GameObject> enemy;
    engine::Ref<GameManagerRace> manager;

    static void describe(engine::Layout<RaceFinish>& l);

  protected:
    void triggerEnter(engine::GameObject& vehicle) override;

  private:
    void playerFirst();
    void opponentFirst();
    void brake(int opponent, float drag);
    engine::Routine ceremony();
};
