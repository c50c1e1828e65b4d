/*
 * Turns keys, on-screen buttons, the wheel or the tilt axis into the inputs of the current player
 * vehicle. Each update first matches the panels to the mode, then leaves the vehicle alone if an
 * AI drives it, or lifts its pedals if the engine is off. Otherwise pedals, steering and recovery
 * are worked out in that order and the inputs are written together at the end. The mode is shared
 * by all instances; the eased steering and the cached road belong to each.
 */
#include "kit/driving_controls.h"
#include "engine/run_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/time.h"
#include "kit/autoplay_level.h"
#include "kit/vehicle_controller.h"

namespace kit {

namespace {
ControlMode g_mode = ControlMode::TouchButtons;
COACHLINE_RUN_VALUE(g_mode, ControlMode::TouchButtons);
}  // namespace

ControlMode DrivingControls::controlMode() {
    return g_mode;
}

void DrivingControls::setControlMode(ControlMode mode) {
    g_mode = mode;
}

void DrivingControls::onEnable() {
    showPanels();
}

void DrivingControls::onDisable() {
    releasePedals();
}

// The vehicle goes on using the last inputs written to it, so without these zeros a bus whose
// controls vanish under throttle would drive on. steer_ is cleared even with no vehicle, so
// steering later starts from the middle.
void DrivingControls::releasePedals() {
    steer_ = 0;
    auto vehicle = PlayerVehicle::current();
    if (!vehicle || vehicle->aiControlled()) return;
    vehicle->steerInput = 0;
    vehicle->throttleInput = 0;
    vehicle->brakeInput = 0;
    vehicle->handbrakeInput = 0;
}

void DrivingControls::showPanels() {
    shownMode_ = g_mode;
    // Through the objects themselves: clang settles the handle's setActive where the handle type is first
    // made, before the object type is complete, and refuses it (the fuzzing build is clang's).
    const std::pair<engine::GameObject*, ControlMode> panels[] = {
        {buttonsPanel.get(), ControlMode::TouchButtons},
        {steeringWheelPanel.get(), ControlMode::SteeringWheel},
        {tiltPanel.get(), ControlMode::Tilt}};
    for (const auto& [panel, mode] : panels)
        if (panel) panel->setActive(g_mode == mode);
}

void DrivingControls::update() {
    // The mode is static and can change without this object being told, hence the comparison each
    // frame, made before the returns below.
    if (shownMode_ != g_mode) showPanels();
    auto vehicle = PlayerVehicle::current();
    if (!vehicle || vehicle->aiControlled()) return;
    if (!vehicle->engineRunning) return releasePedals();
    const engine::Input& input = engine::Engine::current().input();
    const float dt = engine::Time::deltaTime();
    auto held = [](const auto& button) { return button && button->pressed; };

    // One axis carries both pedals: 0.6 is throttle 0.6 and brake 0, -0.6 the other way round. A
    // held button then sets its pedal to full.
    float vertical = input.getAxis("Vertical");
    float throttle = std::max(vertical, 0.0f);
    float brake = std::max(-vertical, 0.0f);
    if (held(accelerator)) throttle = 1;
    if (held(brakeButton)) brake = 1;
    float handbrake = input.getKey("space") || held(handbrakeButton) ? 1.0f : 0.0f;

    // Keys and arrow buttons ease the steering in and let it spring back.
    float keys = input.getAxis("Horizontal");
    // Keys and buttons add up before the clamp, so left and right together cancel out.
    if (held(leftButton)) keys -= 1;
    if (held(rightButton)) keys += 1;
    keys = std::clamp(keys, -1.0f, 1.0f);
    float target = keys;
    if (g_mode == ControlMode::SteeringWheel && steeringWheel && steeringWheel->held)
        target = steeringWheel->value;
    // Tilt counts only while keys and arrow buttons are at rest.
    if (g_mode == ControlMode::Tilt && keys == 0) target = input.getAxis("Tilt");
    bool direct = (g_mode == ControlMode::SteeringWheel && steeringWheel && steeringWheel->held) ||
                  (g_mode == ControlMode::Tilt && keys == 0);
    // A dragged wheel or tilt acts at once; the rest is eased, at 2.5 per second 0.4 s from the
    // middle to full.
    steer_ = direct ? target : engine::moveTowards(steer_, target, steerRate * dt);
    if (g_mode == ControlMode::SteeringWheel && steeringWheel && !steeringWheel->held)
        steeringWheel->value = steer_;

    // A non-empty result from the recovery centres the steering before it is written below, so the
    // old turn is not carried on.
    if (!recovery_.update(*vehicle, road(), dt, !resetKey.empty() && input.getKeyDown(resetKey)).empty())
        steer_ = 0;

    vehicle->steerInput = std::clamp(steer_, -1.0f, 1.0f);
    vehicle->throttleInput = throttle;
    vehicle->brakeInput = brake;
    vehicle->handbrakeInput = handbrake;
}

// roadAge_ starts at 1e9, so the first call looks the route up at once. With no level the road
// comes back empty. The reference is to a member that later calls refill.
const std::vector<engine::Vec3>& DrivingControls::road() {
    // The level's route may change as it goes on (the next stop's leg): looked up once a second.
    roadAge_ += engine::Time::deltaTime();
    if (roadAge_ < 1) return road_;
    roadAge_ = 0;
    road_.clear();
    if (AutoplayLevel* level = findAutoplayLevel())
        for (const auto& point : level->autoplayRoute())
            if (point) road_.push_back(point->transform().position());
    return road_;
}

void DrivingControls::describe(engine::Layout<DrivingControls>& l) {
    l.field(COACHLINE_FIELD(DrivingControls, accelerator));
    l.field(COACHLINE_FIELD(DrivingControls, brakeButton));
    l.field(COACHLINE_FIELD(DrivingControls, leftButton));
    l.field(COACHLINE_FIELD(DrivingControls, rightButton));
    l.field(COACHLINE_FIELD(DrivingControls, handbrakeButton));
    l.field(COACHLINE_FIELD(DrivingControls, steeringWheel));
    l.field(COACHLINE_FIELD(DrivingControls, buttonsPanel));
    l.field(COACHLINE_FIELD(DrivingControls, steeringWheelPanel));
    l.field(COACHLINE_FIELD(DrivingControls, tiltPanel));
    l.field(COACHLINE_FIELD(DrivingControls, resetKey));
    l.field(COACHLINE_FIELD(DrivingControls, steerRate));
}

}  // namespace kit
