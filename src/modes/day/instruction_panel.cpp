/*
 * Closing an instruction panel hides its own object and shows the driving controls.
 */
#include "modes/day/instruction_panel.h"

void InstructionPanel::describe(engine::Layout<InstructionPanel>& l) {
    l.field(COACHLINE_FIELD(InstructionPanel, ui));
    l.op("close", &InstructionPanel::close);
}

void InstructionPanel::close() {
    object().hide();
    ui.show();
}
