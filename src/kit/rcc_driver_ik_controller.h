#pragma once

#include <string>

#include "engine/animator.h"
#include "engine/collision.h"
#include "engine/game_object.h"
#include "kit/driver_ik_controller.h"
#include "kit/vehicle_controller.h"

// The seated driver's animation follows the bus: steering, gear changes,
// reversing (with hysteresis) and impacts, through four animator parameters,
// and the right hand leaves the wheel to reverse or change gear.
class RCC_DriverIKController : public engine::Component {
    COACHLINE_COMPONENT(RCC_DriverIKController)
  public:
    engine::Ref<kit::VehicleController> _carController;  // found on first use
    engine::Ref<engine::Animator> animator;
    engine::Ref<DriverIKController> IKControl;
    std::string driverSteeringParameter = "steer";
    std::string driverShiftingGearParameter = "shiftgear";
    std::string driverDangerParameter = "danger";
    std::string driverReversingParameter = "reverse";

    float steerInput = 0;
    float directionInput = 0;
    bool reversing = false;
    float impactInput = 0;
    float gearInput = 0;

    // Reads the vehicle and poses the figure for a frame of `dt` seconds.
    void follow(float dt);

    static void describe(engine::Layout<RCC_DriverIKController>& l);

  protected:
    void update() override;
    void collisionEnter(const engine::Collision& hit) override;

  private:
    bool findVehicle();
    void impact(const engine::Collision& hit);
    bool searched_ = false;
};
