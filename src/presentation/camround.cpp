/*
 * Turns the object by the change in the mouse axis while the button is held, and by a fixed step
 * per frame once it is up.
 */
#include "presentation/camround.h"

#include <cmath>

#include "engine/engine.h"

void camround::describe(engine::Layout<camround>& l) {
    l.field(COACHLINE_FIELD(camround, f_lastX));
    l.field(COACHLINE_FIELD(camround, f_difX));
    l.field(COACHLINE_FIELD(camround, i_direction));
    l.field(COACHLINE_FIELD(camround, f_steps));
}

void camround::update() {
    const auto& input = engine::Engine::current().input();
    auto turn = [this](float degrees) { transform().rotate({0, degrees, 0}); };
    if (input.getMouseButtonDown(0)) {
        f_difX = 0;
    } else if (input.getMouseButton(0)) {
        const float mouseX = input.getAxis("Mouse X");
        // f_lastX holds the previous axis value negated, so the two readings add up: 2 and then 3
        // compares -2 with 3 and turns 5 degrees.
        f_difX = std::fabs(f_lastX - mouseX);
        if (f_lastX < mouseX) {
            i_direction = 1;
            turn(f_difX);
        }
        if (f_lastX > mouseX) {
            i_direction = -1;
            turn(-f_difX);
        }
        f_lastX = -mouseX;
    } else if (f_difX != 0) {
        // Until the first drag i_direction is still 3, so the step is 0.3 degrees a frame;
        // afterwards it is 0.1 either way.
        f_difX = 0.1f;
        turn(f_difX * static_cast<float>(i_direction));
    }
}
