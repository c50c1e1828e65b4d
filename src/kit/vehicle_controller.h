#pragma once

#include <vector>

#include "engine/collision.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/wheel_collider.h"

namespace kit {

// Drives a vehicle's wheels from four inputs: steering (-1 left … 1 right),
// throttle, brake and handbrake (0 … 1). The on-screen controls, the AI
// driver or game code set them; this turns them into wheel torques and
// steering angles every physics step, with an automatic gearbox.
//
// The wheels are the WheelColliders below the vehicle: those ahead of the
// middle steer, the others drive. Braking while stopped reverses. Steering
// narrows with speed so that the sideways pull stays under
// `maxLateralAcceleration`: a bus keeps its wheels on the road at any speed.
class VehicleController : public engine::Component {
    COACHLINE_COMPONENT(VehicleController)
  public:
    float maxSpeed = 120;  // km/h, the kit's speed unit
    float reverseMaxSpeed = 20;
    float engineTorque = 6000;  // newton metres at the wheels, shared by the driven wheels
    float brakeTorque = 10000;  // newton metres per wheel at full brake
    float handbrakeTorque = 20000;
    float maxSteerAngle = 32;  // degrees at walking pace
    float steerSpeed = 120;    // degrees per second the wheels turn
    float maxLateralAcceleration = 4;
    int gears = 5;
    float gearShiftTime = 0.35f;  // seconds without drive while shifting
    bool engineRunning = true;

    float steerInput = 0;
    float throttleInput = 0;
    float brakeInput = 0;
    float handbrakeInput = 0;

    // Speed over the ground, km/h.
    float speed() const;
    // Along the vehicle's forward axis, metres per second; negative backwards.
    float forwardSpeed() const;
    bool changingGear() const { return shiftLeft_ > 0; }
    int currentGear() const { return gear_; }  // -1 reverse, 0 neutral, 1 … gears
    bool reversing() const { return gear_ < 0; }

    void killOrStartEngine();
    void startEngine();
    void killEngine();

    engine::Ref<engine::Rigidbody> body() const { return body_; }
    const std::vector<engine::Ref<engine::WheelCollider>>& wheels() const { return wheels_; }
    // The vehicle is steered by its AI driver rather than by the player.
    bool aiControlled() const;
    // Every collision of the vehicle's body, for what rides in it.
    engine::Event<const engine::Collision&> collided;

    static void describe(engine::Layout<VehicleController>& l);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void collisionEnter(const engine::Collision& hit) override { collided(hit); }

  private:
    void collectWheels();
    void chooseGear(float kmh, bool wantsReverse, float dt);

    engine::Ref<engine::Rigidbody> body_;
    std::vector<engine::Ref<engine::WheelCollider>> wheels_;
    std::vector<bool> steers_;
    std::vector<bool> drives_;
    float wheelBase_ = 3;
    float steerAngle_ = 0;
    int gear_ = 1;
    float shiftLeft_ = 0;
};

// The vehicle the player drives now: the last vehicle without an AI driver
// to be shown, or the one set here. It goes empty with its vehicle.
class PlayerVehicle {
  public:
    static engine::Ref<VehicleController> current();
    static void set(VehicleController& vehicle);
    // The engine toggle of the current player vehicle; logs and does nothing without one.
    static void killOrStartEngine();

  private:
    friend class VehicleController;
    static void shown(VehicleController& vehicle);
    static void hidden(VehicleController& vehicle);
};

}  // namespace kit
