/*
 * Turns horizontal pointer movement into an angular velocity and swings the object round the pivot
 * by velocity times frame time. While the button is held the velocity is set anew each frame;
 * after release it decays until it is too small to matter. Start saves the pose that
 * ResetCameraPosition goes back to, so it has to run before a reset.
 */
#include "presentation/drag_orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "presentation/orbit.h"

void DragOrbitCamera::describe(engine::Layout<DragOrbitCamera>& l) {
    using C = DragOrbitCamera;
    l.field(COACHLINE_FIELD(C, canDrag));
    l.field(COACHLINE_FIELD(C, rotateAroundTarget));
    l.field(COACHLINE_FIELD(C, dragThreshold));
    l.field(COACHLINE_FIELD(C, defaultFOV));
    l.field(COACHLINE_FIELD(C, zoomedInFOV));
    l.field(COACHLINE_FIELD(C, zoomSpeed));
    l.field(COACHLINE_FIELD(C, dragSensitivity));
    l.field(COACHLINE_FIELD(C, friction));
    l.field(COACHLINE_FIELD(C, cam));
    l.op("EnableDrag", &C::EnableDrag);
    l.op("SetTarget", &C::SetTargetByName);
    l.op("ResetCameraPosition", &C::ResetCameraPosition);
}

void DragOrbitCamera::SetTargetByName(std::string name) {
    auto pivot = engine::SceneManager::find(name, true);
    if (!pivot) {
        // A failed lookup leaves the previous pivot in place.
        engine::Log::error(std::string(typeName()) + " on \"" + object().name() + "\": no object named \"" +
                           name + "\" to turn around");
        return;
    }
    rotateAroundTarget = pivot;
}

void DragOrbitCamera::start() {
    originalPosition = transform().position();
    originalRotation = transform().rotation();
    // A camera set in the layout wins; the main camera is the fallback.
    if (!cam) cam = engine::Camera::main();
    if (cam) {
        defaultFOV = cam->fieldOfView;
    } else if (zooms_) {
        engine::Log::error(std::string(typeName()) + " on \"" + object().name() +
                           "\": there is no main camera to zoom");
    }
}

void DragOrbitCamera::ResetCameraPosition() {
    transform().setPosition(originalPosition);
    transform().setRotation(originalRotation);
}

// Needs a pivot: the reference is followed without a check here, because update returns early when
// there is none.
void DragOrbitCamera::orbit(float degrees) {
    presentation::rotateAround(transform(), rotateAroundTarget->transform().position(), {0, 1, 0}, degrees);
}

void DragOrbitCamera::update() {
    // Switching canDrag off also halts the coasting. The velocity is kept, so the turn goes on
    // when dragging is allowed again.
    if (!canDrag || !rotateAroundTarget) return;
    const auto& input = engine::Engine::current().input();
    const float dt = engine::Time::deltaTime();
    const engine::Vec2 pointer = input.mousePosition();
    if (input.getMouseButtonDown(0)) {
        lastMousePosition = pointer;
        isDragging = false;
        rotationVelocity = 0;
    }
    if (input.getMouseButton(0)) {
        const engine::Vec2 moved{pointer.x - lastMousePosition.x, pointer.y - lastMousePosition.y};
        if (!isDragging) {
            // A tap, or a finger resting on the screen, is not a drag.
            if (std::hypot(moved.x, moved.y) <= dragThreshold) {
                // The reference point follows the pointer, so the threshold is compared with one
                // frame's movement: at 1, a frame of 1 pixel is ignored and one of 2 starts the
                // drag.
                lastMousePosition = pointer;
                return;
            }
            isDragging = true;
        }
        // A frame of 10 pixels gives 5 degrees per second at the default sensitivity. Holding the
        // pointer still during a drag sets this to zero, so a release after a pause does not
        // coast.
        rotationVelocity = moved.x * dragSensitivity;
        orbit(rotationVelocity * dt);
        if (zooms_ && cam) {
            // Covers a share of the remaining gap: 0.02 s at speed 5 is a tenth, taking 60 to 58.
            // The clamp makes a long frame land on the goal, not beyond it.
            cam->fieldOfView += (zoomedInFOV - cam->fieldOfView) * std::clamp(dt * zoomSpeed, 0.0f, 1.0f);
        }
        lastMousePosition = pointer;
    } else if (std::fabs(rotationVelocity) > 0.01f) {
        orbit(rotationVelocity * dt);
        rotationVelocity -= rotationVelocity * std::clamp(dt * friction, 0.0f, 1.0f);
    }
    if (input.getMouseButtonUp(0)) isDragging = false;
}
