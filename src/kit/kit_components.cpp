/*
 * Adds the kit's component types to the engine's shared type registry.
 */
#include "kit/kit_components.h"

#include "engine/type_info.h"
#include "kit/ai_driver.h"
#include "kit/chase_camera.h"
#include "kit/control_buttons.h"
#include "kit/driver_ik_controller.h"
#include "kit/driving_controls.h"
#include "kit/rcc_driver_ik_controller.h"
#include "kit/rcc_runtime_wheel_fix.h"
#include "kit/touch_joystick.h"
#include "kit/vehicle_controller.h"
#include "kit/waypoint_follower.h"

namespace kit {

// A new component needs its own line here; its base does not stand in for it, as AcceleratorButton
// beside HoldButton shows.
void registerKitComponents() {
    auto& r = engine::TypeRegistry::instance();
    r.add<VehicleController>();
    r.add<AIDriver>();
    r.add<ChaseCamera>();
    r.add<HoldButton>();
    r.add<AcceleratorButton>();
    r.add<SteeringWheel>();
    r.add<DrivingControls>();
    r.add<TouchJoystick>();
    r.add<WaypointFollower>();
    // These last three types are declared outside namespace kit; their plain names still resolve
    // from within it.
    r.add<DriverIKController>();
    r.add<RCC_DriverIKController>();
    r.add<RCC_RuntimeWheelFix>();
}

}  // namespace kit
