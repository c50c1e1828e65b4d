#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/widgets.h"

// Makes a rewarded button inert and bare each time it becomes visible: the
// button stops reacting and every object below it is hidden. Nothing here
// brings them back.
class RewardReadyCheck : public engine::Component {
    COACHLINE_COMPONENT(RewardReadyCheck)
  public:
    engine::Ref<engine::Button> RewardedBtn;  // empty: the button on the same object
    float RecheckTime = 2;                    // not used
    // The button's object and everything below it, inactive ones included, the button first.
    std::vector<engine::Ref<engine::GameObject>> heirarchy;

    static void describe(engine::Layout<RewardReadyCheck>& l);

  protected:
    void awake() override;
    void onEnable() override;
};
