/*
 * Keeps a yaw and a pitch, changes them by input or by the automatic turn, and derives the
 * camera's whole pose from them in each late update. Start reads the first angles from the scene,
 * so the camera begins on the side where it was laid out. Input comes first and placement last, so
 * a frame shows its own drag and the target's current position.
 */
#include "presentation/mobile_drag_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "presentation/orbit.h"

using engine::Vec3;

void MobileDragCamera::describe(engine::Layout<MobileDragCamera>& l) {
    l.field(COACHLINE_FIELD(MobileDragCamera, target));
    l.field(COACHLINE_FIELD(MobileDragCamera, rotationSpeed));
    l.field(COACHLINE_FIELD(MobileDragCamera, distance));
    l.field(COACHLINE_FIELD(MobileDragCamera, verticalOffset));
    l.field(COACHLINE_FIELD(MobileDragCamera, horizontalOffset));
    l.field(COACHLINE_FIELD(MobileDragCamera, minVerticalAngle));
    l.field(COACHLINE_FIELD(MobileDragCamera, maxVerticalAngle));
    l.field(COACHLINE_FIELD(MobileDragCamera, autoRotateSpeed));
    l.field(COACHLINE_FIELD(MobileDragCamera, allowDrag));
    l.op("dragingActive", &MobileDragCamera::dragingActive);
    l.op("rotationActive", &MobileDragCamera::rotationActive);
}

void MobileDragCamera::start() {
    if (!target) {
        engine::Log::error("MobileDragCamera on \"" + object().name() + "\": no target is assigned");
        return;
    }
    // Set once the angles are about to be derived. Without a target at start it stays false, and
    // assigning one later does not set the camera moving.
    hasTarget_ = true;
    // The heading the camera looks along towards the target, so that the
    // first placement keeps the camera on its side of the target.
    Vec3 towards = target->transform().position() - transform().position();
    // Measured from +z towards +x: a target straight along +x gives 90, and one along -x gives
    // -90, stored as 270.
    float heading = std::atan2(towards.x, towards.z) * engine::kRadToDeg;
    currentYaw = heading < 0 ? heading + 360 : heading;
    // The pitch must be signed because its limits reach below zero, where -10 and 350 name the
    // same tilt.
    currentPitch = presentation::signedAngle(transform().eulerAngles().x);
}

void MobileDragCamera::lateUpdate() {
    if (!hasTarget_ || !target) return;
    if (allowDrag) handleInput();
    // allowDrag is tested as well because isDragging changes only in handleInput: switching
    // dragging off in mid-touch would otherwise leave the automatic turn stopped.
    if (!allowDrag || !isDragging) currentYaw += autoRotateSpeed * engine::Time::deltaTime();
    place();
}

void MobileDragCamera::handleInput() {
    const auto& input = engine::Engine::current().input();
    if (input.touchCount() == 1) {
        engine::Touch touch = input.getTouch(0);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                isDragging = true;
                lastTouchPosition = touch.position;
                break;
            case engine::TouchPhase::Moved:
                // Without a start seen here, lastTouchPosition would belong to an earlier touch
                // and the view would jump.
                if (!isDragging) break;
                // 50 pixels at 0.2 turn the camera by 10 degrees.
                currentYaw += (touch.position.x - lastTouchPosition.x) * rotationSpeed;
                currentPitch -= (touch.position.y - lastTouchPosition.y) * rotationSpeed;
                currentPitch = std::clamp(currentPitch, minVerticalAngle, maxVerticalAngle);
                lastTouchPosition = touch.position;
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                isDragging = false;
                break;
            case engine::TouchPhase::Stationary:
                break;
        }
    } else if (input.getMouseButton(0)) {
        // The mouse axes are a tenth of a pixel each: times ten turns as fast as a finger.
        currentYaw += input.getAxis("Mouse X") * rotationSpeed * 10;
        currentPitch -= input.getAxis("Mouse Y") * rotationSpeed * 10;
        currentPitch = std::clamp(currentPitch, minVerticalAngle, maxVerticalAngle);
    }
}

void MobileDragCamera::place() {
    const Vec3 up{0, 1, 0};
    engine::Quat rotation = engine::Quat::euler({currentPitch, currentYaw, 0});
    Vec3 centre = target->transform().position();
    // Steps back from the target along the view direction, then up and sideways. With the defaults
    // and no pitch, yaw 0 puts the camera at (0, 2, -5) from the target and yaw 90 at (-5, 2, 0).
    transform().setPosition(centre - rotation * Vec3{0, 0, 1} * distance + up * verticalOffset +
                            rotation * Vec3{1, 0, 0} * horizontalOffset);
    // The aim depends on the position, so it follows the move. It leaves out the horizontal
    // offset, which keeps the camera turned towards the target's axis.
    transform().lookAt(centre + up * verticalOffset);
}
