/*
 * Works in late update: it picks the object to follow, eases a stored yaw towards that object's
 * heading, and builds position and gaze from that yaw, so the vehicle's pitch and roll do not tilt
 * the rig. snap only clears placed_; the jump itself comes at the next late update.
 */
#include "kit/chase_camera.h"

#include <cmath>

#include "engine/time.h"
#include "kit/vehicle_controller.h"

namespace kit {

using engine::Vec3;

engine::GameObject* ChaseCamera::followed() const {
    if (target) return target.get();
    auto vehicle = PlayerVehicle::current();
    return vehicle ? &vehicle->object() : nullptr;
}

void ChaseCamera::snap() {
    placed_ = false;
}

void ChaseCamera::lateUpdate() {
    engine::GameObject* at = followed();
    if (!at) return;
    const engine::Transform& t = at->transform();
    Vec3 forward = t.forward();
    float heading = std::atan2(forward.x, forward.z);
    if (!placed_ || at != last_) {
        yaw_ = heading;
        placed_ = true;
        last_ = at;
    } else {
        // The remainder lies within half a turn either way, so the camera swings the short way
        // round: from yaw 3.0 to heading -3.0 it is about 0.28, not -6.
        float delta = std::remainder(heading - yaw_, 2 * 3.14159265f);
        // The clamp keeps a long frame from swinging past the heading.
        yaw_ += delta * std::clamp(followRate * engine::Time::deltaTime(), 0.0f, 1.0f);
    }
    Vec3 behind{std::sin(yaw_), 0, std::cos(yaw_)};
    Vec3 pivot = t.position() + Vec3{0, lookHeight, 0};
    transform().setPosition(t.position() - behind * distance + Vec3{0, height, 0});
    transform().lookAt(pivot);
}

void ChaseCamera::describe(engine::Layout<ChaseCamera>& l) {
    l.field(COACHLINE_FIELD(ChaseCamera, distance));
    l.field(COACHLINE_FIELD(ChaseCamera, height));
    l.field(COACHLINE_FIELD(ChaseCamera, lookHeight));
    l.field(COACHLINE_FIELD(ChaseCamera, followRate));
    l.field(COACHLINE_FIELD(ChaseCamera, target));
    l.op("snap", &ChaseCamera::snap);
}

}  // namespace kit
