/*
 * Turns a vehicle's state into animator parameters for the seated figure. Each update hands the
 * frame time to follow, which finds the vehicle, smooths its steering, judges reversing and lets
 * the impact and gear signals fade before writing them out. Collisions arrive separately and only
 * raise impactInput, which follow then runs down.
 */
#include "kit/rcc_driver_ik_controller.h"

#include <algorithm>

#include "engine/time.h"

// Climbs from the figure's own object through its parents, once. A failed search is remembered, so
// follow then does nothing unless `_carController` is filled from elsewhere.
bool RCC_DriverIKController::findVehicle() {
    if (_carController) return true;
    if (searched_) return false;
    searched_ = true;
    for (engine::GameObject* o = &object(); o; o = o->parent()) {
        if (auto v = o->get<kit::VehicleController>()) {
            _carController = v;
            break;
        }
    }
    // The figure has no collider of its own: it hears the impacts of its vehicle.
    if (_carController)
        _carController->collided.add(*this, [this](const engine::Collision& hit) { impact(hit); });
    return static_cast<bool>(_carController);
}

void RCC_DriverIKController::update() {
    follow(engine::Time::deltaTime());
}

void RCC_DriverIKController::follow(float dt) {
    if (!findVehicle()) return;
    kit::VehicleController& v = *_carController;
    // Closes part of the gap each frame, a tenth at 0.02 s; the clamp prevents overshoot on long
    // frames.
    steerInput += (v.steerInput - steerInput) * std::clamp(5 * dt, 0.0f, 1.0f);
    engine::Vec3 velocity = v.body() ? v.body()->velocity() : engine::Vec3{};
    directionInput = (v.transform().rotation().inverse() * velocity).z;
    // From 1 the value falls at 5 per second, so the danger flag holds for about 0.1 s after a
    // hit.
    impactInput = std::clamp(impactInput - 5 * dt, 0.0f, 1.0f);
    // Between -2 and -1 the earlier answer stands: after -2.5, slowing to -1.5 still counts as
    // reversing, so the pose does not flicker.
    if (directionInput <= -2)
        reversing = true;
    else if (directionInput > -1)
        reversing = false;
    gearInput = v.changingGear() ? 1.0f : std::clamp(gearInput - 5 * dt, 0.0f, 1.0f);

    if (animator) animator->setBool(driverReversingParameter, reversing);
    // Comes before the gear check, which may take the hand off again; the other way round, this
    // line would put it back during a gear change.
    if (IKControl) IKControl->useRightHandIK = !reversing;
    if (animator) animator->setBool(driverDangerParameter, impactInput > 0.5f);
    if (gearInput > 0.5f) {
        if (animator) animator->setBool(driverShiftingGearParameter, true);
        if (IKControl) IKControl->useRightHandIK = false;
    } else if (animator) {
        animator->setBool(driverShiftingGearParameter, false);
    }
    if (animator) animator->setFloat(driverSteeringParameter, steerInput);
}

void RCC_DriverIKController::collisionEnter(const engine::Collision& hit) {
    impact(hit);
}

void RCC_DriverIKController::impact(const engine::Collision& hit) {
    if (hit.relativeSpeed >= 2.5f) impactInput = 1;
}

void RCC_DriverIKController::describe(engine::Layout<RCC_DriverIKController>& l) {
    l.field(COACHLINE_FIELD(RCC_DriverIKController, _carController));
    l.field(COACHLINE_FIELD(RCC_DriverIKController, animator));
    l.field(COACHLINE_FIELD(RCC_DriverIKController, IKControl));
    l.field(COACHLINE_FIELD(RCC_DriverIKController, driverSteeringParameter));
    l.field(COACHLINE_FIELD(RCC_DriverIKController, driverShiftingGearParameter));
    l.field(COACHLINE_FIELD(RCC_DriverIKController, driverDangerParameter));
    l.field(COACHLINE_FIELD(RCC_DriverIKController, driverReversingParameter));
}
