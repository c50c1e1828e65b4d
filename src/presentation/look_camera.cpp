#include "presentation/look_camera.h"

#include <algorithm>

#include "engine/engine.h"

void LookCamera::describe(engine::Layout<LookCamera>& l) {
    l.field("mouseSensitivityX", &LookCamera::mouseSensitivityX);
    l.field("mouseSensitivityY", &LookCamera::mouseSensitivityY);
    l.field("rotY", &LookCamera::rotY);
    l.field("speedNormal", &LookCamera::speedNormal);
    l.field("speedFast", &LookCamera::speedFast);
}

void LookCamera::start() {
    yaw_ = transform().localEulerAngles().y;
}

void LookCamera::update() {
    const auto& input = engine::Engine::current().input();
    if (input.getMouseButton(1)) {
        yaw_ += input.getAxis("Mouse X") * mouseSensitivityX;
        rotY = std::clamp(rotY + input.getAxis("Mouse Y") * mouseSensitivityY, -89.5f, 89.5f);
        transform().setLocalEulerAngles({-rotY, yaw_, 0});
    }
    if (input.getKey("u")) transform().localPosition = {0, 3500, 0};
}
