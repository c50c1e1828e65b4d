/*
 * Lists the on-screen controls for layouts and eases a steering wheel that is not held back to the
 * middle.
 */
#include "kit/control_buttons.h"

#include "engine/time.h"

namespace kit {

void HoldButton::describe(engine::Layout<HoldButton>& l) {
    l.field(COACHLINE_FIELD(HoldButton, pressed));
    l.op("press", &HoldButton::press);
    l.op("release", &HoldButton::release);
}

void AcceleratorButton::describe(engine::Layout<AcceleratorButton>& l) {
    l.inherit<HoldButton>();
}

void SteeringWheel::update() {
    // At 3 per second a full turn takes a third of a second to reach 0.
    if (!held) value = engine::moveTowards(value, 0, returnRate * engine::Time::deltaTime());
}

void SteeringWheel::describe(engine::Layout<SteeringWheel>& l) {
    l.field(COACHLINE_FIELD(SteeringWheel, value));
    l.field(COACHLINE_FIELD(SteeringWheel, returnRate));
}

}  // namespace kit
