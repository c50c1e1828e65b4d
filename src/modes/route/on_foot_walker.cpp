/*
 * Steers relative to the walker: each frame the stick's x turns him about the vertical axis, then
 * its y moves him along the new heading.
 */
#include "modes/route/on_foot_walker.h"

#include "engine/time.h"

void OnFootWalker::describe(engine::Layout<OnFootWalker>& l) {
    l.field(COACHLINE_FIELD(OnFootWalker, joystick));
    l.field(COACHLINE_FIELD(OnFootWalker, walkSpeed));
    l.field(COACHLINE_FIELD(OnFootWalker, turnSpeed));
}

void OnFootWalker::update() {
    if (!joystick) return;
    engine::Vec2 stick = joystick->direction();
    if (stick.x == 0 && stick.y == 0) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    t.setRotation(engine::Quat::axisAngle({0, 1, 0}, stick.x * turnSpeed * dt) * t.rotation());
    engine::Vec3 ahead = t.forward();
    // Flattened and normalized so that a tilted pose changes neither his height nor his speed.
    ahead.y = 0;
    t.setPosition(t.position() + ahead.normalized() * (stick.y * walkSpeed * dt));
}
