/*
 * Reports a wheel's pose and ground contact from state this code mostly just reads, and enters or
 * leaves the physics world as the component is switched on or off.
 */
#include "engine/wheel_collider.h"

#include "engine/engine.h"
#include "engine/physics_world.h"

namespace engine {

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = object().transform();
    const Vec3 up = t.up();
    // Before the first simulated step the centre is placed at its rest height: 0.3 m of travel and
    // a target of 0.5 put it 0.15 m below the object.
    position = simulated_ ? centre_ : t.position() - up * (suspensionDistance * (1 - targetPosition));
    // Spin turns the wheel about its axle first, then steering, then the body's own rotation;
    // another order would tilt the axle.
    rotation = (t.rotation() * Quat::axisAngle({0, 1, 0}, steerAngle) *
                Quat::axisAngle({1, 0, 0}, spin_ * kRadToDeg))
                   .normalized();
}

void WheelCollider::onEnable() {
    if (!isLive()) return;
    attached_ = true;
    Engine::current().physics().attach(*this);
}

void WheelCollider::onDisable() {
    // The engine may already be gone at shutdown, and a wheel that was not live when enabled was
    // never attached.
    if (Engine* e = Engine::tryCurrent(); e && attached_) e->physics().detach(*this);
    attached_ = false;
    simulated_ = false;
}

void WheelCollider::describe(Layout<WheelCollider>& l) {
    l.field(COACHLINE_FIELD(WheelCollider, radius));
    l.field(COACHLINE_FIELD(WheelCollider, suspensionDistance));
    l.field(COACHLINE_FIELD(WheelCollider, spring));
    l.field(COACHLINE_FIELD(WheelCollider, damper));
    l.field(COACHLINE_FIELD(WheelCollider, targetPosition));
    l.field(COACHLINE_FIELD(WheelCollider, forceAppPointDistance));
    l.field(COACHLINE_FIELD(WheelCollider, wheelDampingRate));
    l.field(COACHLINE_FIELD(WheelCollider, grip));
}

}  // namespace engine
