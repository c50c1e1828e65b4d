/*
 * Applies body, wheel and timing settings once at start, then enlarges wheels that are off the
 * ground at every physics step. start gathers the body and wheels first, because FixRigidbody and
 * FixWheels work on what it found. FixTimeSettings reaches beyond this object, to the running
 * engine's clock and renderer.
 */
#include "kit/rcc_runtime_wheel_fix.h"

#include "engine/engine.h"

void RCC_RuntimeWheelFix::start() {
    // Start rather than awake: the colliders below must be awake for the
    // body's own centre of mass to be known.
    rb = object().get<engine::Rigidbody>();
    wheels.clear();
    // The lambda receives itself as an argument in order to recurse. An inactive object ends its
    // whole branch and disabled colliders are skipped, so wheels switched on later get neither the
    // settings nor the growth.
    auto collect = [&](auto& self, engine::GameObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        for (auto& w : o.getAll<engine::WheelCollider>())
            if (w->enabled()) wheels.push_back(w);
        for (const auto& child : o.children()) self(self, *child);
    };
    collect(collect, object());
    FixTimeSettings();
    FixRigidbody();
    FixWheels();
}

void RCC_RuntimeWheelFix::FixTimeSettings() {
    engine::Engine& e = engine::Engine::current();
    // Clock and renderer are given the same step, 0.02 s or 50 steps a second.
    e.clock().setFixedStep(0.02);
    e.render().physicsStep = 0.02f;
    e.clock().setMaximumDeltaTime(0.05);
}

void RCC_RuntimeWheelFix::FixRigidbody() {
    if (!rb) return;
    rb->mass = carMass;
    rb->drag = drag;
    rb->angularDrag = angularDrag;
    rb->interpolate = true;
    rb->continuousCollisionDetection = true;
    // The offset is added to the present centre, so each further call shifts it again.
    rb->setCenterOfMass(rb->centerOfMass() + centerOfMassOffset);
}

void RCC_RuntimeWheelFix::FixWheels() {
    for (auto& w : wheels) {
        if (!w) continue;
        w->suspensionDistance = suspensionDistance;
        w->spring = spring;
        w->damper = damper;
        w->targetPosition = targetPosition;
        // Also added, not set: a second call would enlarge the wheels once more.
        w->radius += extraRadiusOffset;
        w->forceAppPointDistance = 0.1f;
        w->wheelDampingRate = 1;
    }
}

void RCC_RuntimeWheelFix::fixedUpdate() {
    // At 50 steps a second this comes to 0.05 for each second in the air.
    for (auto& w : wheels)
        if (w && !w->isGrounded()) w->radius += 0.001f;
}

void RCC_RuntimeWheelFix::describe(engine::Layout<RCC_RuntimeWheelFix>& l) {
    l.field(COACHLINE_FIELD(RCC_RuntimeWheelFix, carMass));
    l.field(COACHLINE_FIELD(RCC_RuntimeWheelFix, drag));
    l.field(COACHLINE_FIELD(RCC_RuntimeWheelFix, angularDrag));
    l.field(COACHLINE_FIELD(RCC_RuntimeWheelFix, centerOfMassOffset));
    l.field(COACHLINE_FIELD(RCC_RuntimeWheelFix, suspensionDistance));
    l.field(COACHLINE_FIELD(RCC_RuntimeWheelFix, spring));
    l.field(COACHLINE_FIELD(RCC_RuntimeWheelFix, damper));
    l.field(COACHLINE_FIELD(RCC_RuntimeWheelFix, targetPosition));
    l.field(COACHLINE_FIELD(RCC_RuntimeWheelFix, extraRadiusOffset));
    l.op("FixTimeSettings", &RCC_RuntimeWheelFix::FixTimeSettings);
    l.op("FixRigidbody", &RCC_RuntimeWheelFix::FixRigidbody);
    l.op("FixWheels", &RCC_RuntimeWheelFix::FixWheels);
}
