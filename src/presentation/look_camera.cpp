/*
 * Sums mouse movement into a yaw and a pitch and writes both as local angles without roll.
 */
#include "presentation/look_camera.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/rigidbody.h"

void LookCamera::describe(engine::Layout<LookCamera>& l) {
    l.field(COACHLINE_FIELD(LookCamera, mouseSensitivityX));
    l.field(COACHLINE_FIELD(LookCamera, mouseSensitivityY));
    l.field(COACHLINE_FIELD(LookCamera, rotY));
    l.field(COACHLINE_FIELD(LookCamera, speedNormal));
    l.field(COACHLINE_FIELD(LookCamera, speedFast));
}

void LookCamera::start() {
    if (auto body = object().get<engine::Rigidbody>()) body->freezeRotation = true;
    // The pitch is not read from the pose: it starts at rotY, so the first look replaces whatever
    // tilt the object had.
    yaw_ = transform().localEulerAngles().y;
}

void LookCamera::update() {
    const auto& input = engine::Engine::current().input();
    if (input.getMouseButton(1)) {
        yaw_ += input.getAxis("Mouse X") * mouseSensitivityX;
        // The limit stays short of 90 degrees, where yaw and roll would turn about the same axis.
        rotY = std::clamp(rotY + input.getAxis("Mouse Y") * mouseSensitivityY, -89.5f, 89.5f);
        transform().setLocalEulerAngles({-rotY, yaw_, 0});
    }
    if (input.getKey("u")) transform().localPosition = {0, 3500, 0};
}
