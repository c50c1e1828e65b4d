#pragma once

#include "engine/game_object.h"

// On each of the day city level's instruction panels: its close button hides
// the panel and brings back the driving controls, which the intro's skip
// leaves hidden.
class InstructionPanel : public engine::Component {
    COACHLINE_COMPONENT(InstructionPanel)
  public:
    engine::Ref<engine::GameObject> ui;  // the driving controls

    void close();

    static void describe(engine::Layout<InstructionPanel>& l);
};
