/*
 * Moves a yaw and a pitch away from a rest angle by drags or button swings, eases them back, and
 * places the camera from them. In each late update input is read first, then either a swing or the
 * return to rest is advanced, and the pose is written last. isDragging links the parts: while it
 * is set, new swings are refused and the return waits.
 */
#include "presentation/mobile_drag_camere_lr.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

using engine::Vec3;

namespace {

// The share of the remaining gap to cover this frame: 0.02 s at speed 2 gives 0.04. Capped at 1 so
// that a long frame arrives exactly and cannot overshoot.
float easeFactor(float speed) {
    return std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
}

}  // namespace

void MobileDragCamereLR::describe(engine::Layout<MobileDragCamereLR>& l) {
    using C = MobileDragCamereLR;
    l.field(COACHLINE_FIELD(C, target));
    l.field(COACHLINE_FIELD(C, rotationSpeed));
    l.field(COACHLINE_FIELD(C, distance));
    l.field(COACHLINE_FIELD(C, verticalOffset));
    l.field(COACHLINE_FIELD(C, minVerticalAngle));
    l.field(COACHLINE_FIELD(C, maxVerticalAngle));
    l.field(COACHLINE_FIELD(C, returnSpeed));
    l.field(COACHLINE_FIELD(C, rotationAngleLimit));
    l.field(COACHLINE_FIELD(C, smoothRotationSpeed));
    l.field(COACHLINE_FIELD(C, cameraOffset));
    l.field(COACHLINE_FIELD(C, cameraRotationEuler));
    l.field(COACHLINE_FIELD(C, ui));
    l.op("RotateRight", &C::RotateRight);
    l.op("RotateLeft", &C::RotateLeft);
}

void MobileDragCamereLR::start() {
    if (!target) {
        engine::Log::error("Target is not assigned.");
        return;
    }
    hasTarget_ = true;
    // Rest comes from the layout's angles, not from the object's own rotation, which place()
    // overwrites at once.
    currentYaw = initialYaw = targetYaw = cameraRotationEuler.y;
    currentPitch = initialPitch = cameraRotationEuler.x;
    place();
}

void MobileDragCamereLR::RotateRight() {
    if (isDragging) return;
    // Counted from rest and not from the current yaw, so pressing twice still ends at 30 degrees
    // with the default limit.
    targetYaw = initialYaw + rotationAngleLimit;
    isRotatingRight = true;
    isRotatingLeft = false;
}

void MobileDragCamereLR::RotateLeft() {
    if (isDragging) return;
    targetYaw = initialYaw - rotationAngleLimit;
    isRotatingLeft = true;
    isRotatingRight = false;
}

void MobileDragCamereLR::lateUpdate() {
    if (!hasTarget_ || !target) return;
    handleInput();
    if (isRotatingRight || isRotatingLeft) {
        currentYaw += (targetYaw - currentYaw) * easeFactor(smoothRotationSpeed);
        // Easing covers only part of the gap each time, so half a degree counts as arrived: at a
        // goal of 30, a yaw of 29.6 ends the swing. With both flags down, the next frame without a
        // drag starts the return.
        if (std::fabs(currentYaw - targetYaw) < 0.5f) {
            isRotatingRight = isRotatingLeft = false;
            targetYaw = initialYaw;
        }
    } else if (!isDragging) {
        // Both angles go home together: 30 degrees off rest becomes 28.8 after 0.02 s at speed 2.
        float ease = easeFactor(returnSpeed);
        currentYaw += (initialYaw - currentYaw) * ease;
        currentPitch += (initialPitch - currentPitch) * ease;
    }
    place();
}

void MobileDragCamereLR::drag(engine::Vec2 pixels) {
    currentYaw += pixels.x * rotationSpeed;
    currentPitch -= pixels.y * rotationSpeed;
    // Only the pitch is limited; the yaw may go right round and unwinds on the way back.
    currentPitch = std::clamp(currentPitch, minVerticalAngle, maxVerticalAngle);
}

void MobileDragCamereLR::handleInput() {
    const auto& input = engine::Engine::current().input();
    if (input.touchCount() == 1) {
        engine::Touch touch = input.getTouch(0);
        if (touch.overUi) return;  // a finger on a button is not turning the camera
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                isDragging = true;
                lastTouchPosition = touch.position;
                break;
            case engine::TouchPhase::Moved:
                // A touch that began over the interface returned above without setting isDragging,
                // so sliding it off a button turns nothing.
                if (!isDragging) break;
                drag({touch.position.x - lastTouchPosition.x, touch.position.y - lastTouchPosition.y});
                lastTouchPosition = touch.position;
                // Hidden on movement and not on contact, so a plain tap does not make the
                // interface flicker.
                ui.hide();
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                isDragging = false;
                ui.show();
                break;
            case engine::TouchPhase::Stationary:
                break;
        }
        return;
    }
    // Several fingers at once are ignored here and must not fall through to the mouse handling.
    if (input.touchCount() > 0) return;
    if (input.getMouseButton(0) && !input.pointerOverUi()) {
        isDragging = true;
        // The mouse axes are a tenth of a pixel each: times ten turns as fast as a finger.
        drag({input.getAxis("Mouse X") * 10, input.getAxis("Mouse Y") * 10});
        ui.hide();
    } else if (input.getMouseButtonUp(0) && isDragging) {
        // Reached only after a drag, so a press made and released over the interface leaves its
        // visibility alone.
        isDragging = false;
        ui.show();
    }
}

void MobileDragCamereLR::place() {
    engine::Quat rotation = engine::Quat::euler({currentPitch, currentYaw, 0});
    Vec3 centre = target->transform().position();
    // The offset turns with both angles: (0, 2, -5) becomes (-5, 2, 0) at yaw 90 and no pitch. The
    // point looked at stays at a fixed height above the target.
    transform().setPosition(centre + rotation * cameraOffset);
    transform().lookAt(centre + Vec3{0, 1, 0} * verticalOffset);
}
