/*
 * Holds one stick deflection, set by a finger or, with none on it, read from the input axes each
 * update.
 */
#include "kit/touch_joystick.h"

#include <algorithm>

#include "engine/engine.h"

namespace kit {

// The axes are clamped separately, so a diagonal can reach (1, 1).
void TouchJoystick::setInput(engine::Vec2 v) {
    value_ = {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
    held_ = true;
}

void TouchJoystick::release() {
    held_ = false;
    value_ = {};
}

void TouchJoystick::update() {
    if (held_) return;
    const engine::Input& input = engine::Engine::current().input();
    value_ = {input.getAxis("Horizontal"), input.getAxis("Vertical")};
}

void TouchJoystick::describe(engine::Layout<TouchJoystick>& l) {
    l.op("release", &TouchJoystick::release);
}

}  // namespace kit
