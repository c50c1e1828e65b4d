/*
 * Drives a bus's wheel colliders from its inputs and keeps the list from which the player's
 * current vehicle is chosen. Each physics step settles direction and gear, works out engine share,
 * braking and steering angle, then writes them to every wheel. Which wheels steer and which drive
 * follows from where they sit. Enabling a vehicle that has no AIDriver puts it last in the shared
 * list, disabling takes it off, and the last active entry is the current one.
 */
#include "kit/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/time.h"
#include "kit/ai_driver.h"

namespace kit {

using engine::Ref;

namespace {
std::vector<Ref<VehicleController>>& playerVehicles() {
    static std::vector<Ref<VehicleController>> vehicles;  // in the order they were shown; the last is current
    return vehicles;
}
}  // namespace

// Ground speed in km/h, vertical motion left out: 10 m/s reads 36. It has no sign; forwardSpeed
// does, and stays in m/s.
float VehicleController::speed() const {
    engine::Vec3 v = body_ ? body_->velocity() : engine::Vec3{};
    return std::sqrt(v.x * v.x + v.z * v.z) * 3.6f;
}

float VehicleController::forwardSpeed() const {
    return body_ ? body_->velocity().dot(transform().forward()) : 0.0f;
}

void VehicleController::killOrStartEngine() {
    engineRunning = !engineRunning;
}

void VehicleController::startEngine() {
    engineRunning = true;
}

void VehicleController::killEngine() {
    engineRunning = false;
}

bool VehicleController::aiControlled() const {
    auto ai = object().get<AIDriver>();
    return ai && ai->enabled();
}

void VehicleController::awake() {
    body_ = object().get<engine::Rigidbody>();
    collectWheels();
}

void VehicleController::onEnable() {
    // An AIDriver keeps the vehicle off the list even when disabled, whereas aiControlled asks for
    // an enabled one. Such a vehicle becomes the player's through PlayerVehicle::set.
    if (!object().get<AIDriver>()) PlayerVehicle::shown(*this);
}

void VehicleController::onDisable() {
    PlayerVehicle::hidden(*this);
}

void VehicleController::collectWheels() {
    wheels_.clear();
    steers_.clear();
    drives_.clear();
    // Each wheel's forward position in the vehicle's own space, in the same order as wheels_;
    // steers_ and drives_ keep that order too.
    std::vector<float> along;
    auto visit = [&](auto& self, engine::GameObject& o) -> void {
        for (auto& w : o.getAll<engine::WheelCollider>()) {
            wheels_.push_back(w);
            along.push_back(transform().inverseTransformPoint(w->transform().position()).z);
        }
        for (const auto& child : o.children()) self(self, *child);
    };
    visit(visit, object());
    if (wheels_.empty()) return;
    auto [lo, hi] = std::minmax_element(along.begin(), along.end());
    // Halfway between the foremost and rearmost wheel: with wheels at 3, -2 and -3 the middle is
    // 0, so the first steers and the other two drive. The 0.01 margin below keeps rounding from
    // making a front wheel out of one in a level row.
    float middle = (*lo + *hi) / 2;
    // The floor matters for a single row of wheels: a wheel base of 0 would bring the steering
    // limit in fixedUpdate down to 0 once moving.
    wheelBase_ = std::max(0.5f, *hi - *lo);
    bool anySteers = false;
    for (float z : along) {
        bool front = z > middle + 0.01f;
        steers_.push_back(front);
        drives_.push_back(!front);
        anySteers = anySteers || front;
    }
    // A single row has no front, so all its wheels steer as well as drive.
    if (!anySteers) std::fill(steers_.begin(), steers_.end(), true);
}

void VehicleController::chooseGear(float kmh, bool wantsReverse, float dt) {
    shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
    int wanted;
    if (wantsReverse) {
        wanted = -1;
    } else {
        int count = std::max(1, gears);
        float top = std::max(1.0f, maxSpeed);
        // Equal speed bands: with 5 gears and a top speed of 100, 45 km/h gives 1 + 2 = gear 3.
        // Slowing from there, gear 3 is kept until 37, which is 3 below its band.
        wanted = std::clamp(1 + static_cast<int>(kmh / (top / static_cast<float>(count))), 1, count);
        // Hysteresis: keep the higher gear until clearly below its range.
        if (wanted == gear_ - 1 &&
            kmh > (top / static_cast<float>(count)) * static_cast<float>(gear_ - 1) - 3)
            wanted = gear_;
    }
    if (wanted != gear_) {
        // Only a change between forward gears takes time; leaving gear 0 and going into or out of
        // reverse are immediate.
        if (gear_ != 0 && wanted > 0 && gear_ > 0) shiftLeft_ = gearShiftTime;
        gear_ = wanted;
    }
}

void VehicleController::fixedUpdate() {
    if (!body_) body_ = object().get<engine::Rigidbody>();
    // Collecting again when a handle is empty is what lets the wheel loop below dereference every
    // entry.
    if (wheels_.empty() || std::any_of(wheels_.begin(), wheels_.end(), [](const auto& w) { return !w; }))
        collectWheels();
    if (!body_ || wheels_.empty()) return;
    const float dt = engine::Time::fixedDeltaTime();
    const float steer = std::clamp(steerInput, -1.0f, 1.0f);
    const float throttle = std::clamp(throttleInput, 0.0f, 1.0f);
    const float brake = std::clamp(brakeInput, 0.0f, 1.0f);
    const float handbrake = std::clamp(handbrakeInput, 0.0f, 1.0f);
    const float along = forwardSpeed();
    const float kmh = speed();

    // Braking while stopped, or already rolling back, means reverse; the
    // throttle while rolling back brakes first.
    const bool wantsReverse = brake > 0 && throttle == 0 && along < 0.5f;
    // Comes before the torque is settled, because the changingGear check further down cuts the
    // drive during a shift.
    chooseGear(kmh, wantsReverse, dt);

    float drive = 0;       // -1 … 1 of the engine's torque
    float wheelBrake = 0;  // 0 … 1 of the brakes
    if (wantsReverse) {
        // The brake pedal acts as the reverse throttle here, with at most 60% of the torque and
        // none from reverseMaxSpeed on.
        drive = kmh < reverseMaxSpeed ? -brake * 0.6f : 0;
    } else {
        if (throttle > 0 && along < -0.5f) {
            wheelBrake = throttle;
        } else {
            // The pull fades over the last 5% of the top speed: with maxSpeed 100, it is half at
            // 97.5 km/h and 0 at 100, with no sudden cut.
            float taper = std::clamp((maxSpeed - kmh) / std::max(1.0f, maxSpeed * 0.05f), 0.0f, 1.0f);
            drive = throttle * taper;
        }
        // The brake wins over the throttle: with both pressed there is no drive.
        if (brake > 0) {
            wheelBrake = std::max(wheelBrake, brake);
            drive = 0;
        }
    }
    // Only the drive is dropped; brakes and steering go on working with the engine off.
    if (!engineRunning || changingGear()) drive = 0;
    // A vehicle left alone holds still instead of creeping away.
    if (drive == 0 && wheelBrake == 0 && std::fabs(along) < 0.3f) wheelBrake = 0.3f;

    const float v2 = along * along;
    // Lateral acceleration is v² / r and the tangent of the wheel angle is wheel base / r, which
    // gives the angle below. With 4 m/s², a base of 5 m and 10 m/s it is atan(0.2), about 11
    // degrees. Near standstill the division is skipped and maxSteerAngle alone applies.
    float limit = maxSteerAngle;
    if (v2 > 1e-3f)
        limit = std::min(limit, std::atan(maxLateralAcceleration * wheelBase_ / v2) * engine::kRadToDeg);
    steerAngle_ = engine::moveTowards(steerAngle_, steer * limit, steerSpeed * dt);

    int driven = static_cast<int>(std::count(drives_.begin(), drives_.end(), true));
    for (size_t i = 0; i < wheels_.size(); ++i) {
        engine::WheelCollider& w = *wheels_[i];
        w.steerAngle = steers_[i] ? steerAngle_ : 0;
        // The torque is shared out, so the total does not depend on how many wheels drive.
        w.motorTorque = drives_[i] && driven > 0 ? engineTorque * drive / static_cast<float>(driven) : 0;
        float torque = brakeTorque * wheelBrake;
        // The handbrake grips the wheels that do not steer, or the sole wheel if there is just
        // one. The stronger of it and the foot brake counts, not their sum.
        if (!steers_[i] || steers_.size() == 1) torque = std::max(torque, handbrakeTorque * handbrake);
        w.brakeTorque = torque;
    }
}

void VehicleController::describe(engine::Layout<VehicleController>& l) {
    l.field(COACHLINE_FIELD(VehicleController, maxSpeed));
    l.field(COACHLINE_FIELD(VehicleController, reverseMaxSpeed));
    l.field(COACHLINE_FIELD(VehicleController, engineTorque));
    l.field(COACHLINE_FIELD(VehicleController, brakeTorque));
    l.field(COACHLINE_FIELD(VehicleController, handbrakeTorque));
    l.field(COACHLINE_FIELD(VehicleController, maxSteerAngle));
    l.field(COACHLINE_FIELD(VehicleController, steerSpeed));
    l.field(COACHLINE_FIELD(VehicleController, maxLateralAcceleration));
    l.field(COACHLINE_FIELD(VehicleController, gears));
    l.field(COACHLINE_FIELD(VehicleController, gearShiftTime));
    l.field(COACHLINE_FIELD(VehicleController, engineRunning));
    l.op("killOrStartEngine", &VehicleController::killOrStartEngine);
    l.op("startEngine", &VehicleController::startEngine);
    l.op("killEngine", &VehicleController::killEngine);
}

Ref<VehicleController> PlayerVehicle::current() {
    auto& list = playerVehicles();
    std::erase_if(list, [](const Ref<VehicleController>& r) { return !r; });
    // Newest first. An inactive entry is passed over but stays listed, so it can be current again
    // once active.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return *it;
    return {};
}

void PlayerVehicle::set(VehicleController& vehicle) {
    shown(vehicle);
}

void PlayerVehicle::killOrStartEngine() {
    if (auto v = current()) {
        v->killOrStartEngine();
    } else {
        engine::Log::warning("No current player vehicle; the engine toggle is skipped");
    }
}

void PlayerVehicle::shown(VehicleController& vehicle) {
    auto& list = playerVehicles();
    Ref<VehicleController> ref(vehicle);
    // Taking out the old entry first moves a vehicle already listed to the end instead of listing
    // it twice; empty handles go as well.
    std::erase_if(list, [&](const Ref<VehicleController>& r) { return !r || r == ref; });
    list.push_back(ref);
}

void PlayerVehicle::hidden(VehicleController& vehicle) {
    Ref<VehicleController> ref(vehicle);
    std::erase_if(playerVehicles(), [&](const Ref<VehicleController>& r) { return !r || r == ref; });
}

}  // namespace kit
