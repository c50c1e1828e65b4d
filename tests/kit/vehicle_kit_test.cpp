/*
 * Drives a simulated bus through the vehicle kit and checks what a player would notice: speed,
 * gears, braking, steering, AI driving and the camera. The fixture puts a bus on the ground and
 * lets it settle; tests then set the inputs of the vehicle directly, or let keyboard controls or
 * an AI driver write them, and step frames. Two smaller tests cover the joystick and the path
 * walker without a bus. Several limits leave room for overshoot, since the results come out of the
 * physics.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera.h"
#include "kit/ai_driver.h"
#include "kit/chase_camera.h"
#include "kit/driving_controls.h"
#include "kit/touch_joystick.h"
#include "kit/vehicle_controller.h"
#include "kit/waypoint_follower.h"
#include "support/engine_fixture.h"
#include "support/test_bus.h"

using namespace engine;
using kit::VehicleController;
using testing_support::EngineFixture;

namespace {

class VehicleKitTest : public EngineFixture {
  protected:
    VehicleKitTest() {
        testing_support::makeGround(engine.scenes().active());
        auto& o = make("bus");
        bus = testing_support::makeBus(o);
        vehicle = &o.add<VehicleController>();
        vehicle->maxSpeed = 60;
        vehicle->engineTorque = 9000;
        stepFrames(50, 50);
    }
    void drive(float seconds) { stepFrames(static_cast<int>(seconds * 50), 50); }
    // The control mode is static and outlives the fixture, so it is put back here; otherwise a
    // test that ends in Tilt would hand that mode to the next one.
    ~VehicleKitTest() override { kit::DrivingControls::setControlMode(kit::ControlMode::TouchButtons); }

    testing_support::TestBus bus;
    VehicleController* vehicle = nullptr;
};

TEST_F(VehicleKitTest, ABusAcceleratesToItsTopSpeedShiftingGearsAndBrakesToAStop) {
    vehicle->throttleInput = 1;
    bool shifted = false;
    float fastest = 0;
    for (int i = 0; i < 50 * 40; ++i) {
        stepFrames(1, 50);
        shifted = shifted || vehicle->changingGear();
        fastest = std::max(fastest, vehicle->speed());
    }
    EXPECT_TRUE(shifted);
    EXPECT_GT(vehicle->currentGear(), 1);
    EXPECT_GT(fastest, 55);
    EXPECT_LT(fastest, 63) << "the top speed holds";
    vehicle->throttleInput = 0;
    vehicle->brakeInput = 1;
    // Held at rest the brake pedal reverses: the bus must come to a stop first, and soon.
    float stoppedAfter = -1;
    // Checked frame by frame, because looking only at the end could find the bus already rolling
    // backwards. The loop ends at the first speed below 1; i + 1 counts the step just taken, so i
    // = 99 gives 2 s, and -1 remains if it never got that slow.
    for (int i = 0; i < 50 * 6 && stoppedAfter < 0; ++i) {
        stepFrames(1, 50);
        if (vehicle->speed() < 1) stoppedAfter = static_cast<float>(i + 1) / 50;
    }
    EXPECT_GE(stoppedAfter, 0) << "the bus never stopped";
    EXPECT_LT(stoppedAfter, 4);
    EXPECT_GT(bus.object->transform().up().y, 0.99f);
}

TEST_F(VehicleKitTest, BrakingAtRestReversesAndAnEngineOffDrivesNothing) {
    vehicle->brakeInput = 1;
    drive(3);
    EXPECT_LT(vehicle->forwardSpeed(), -1);
    EXPECT_TRUE(vehicle->reversing());
    vehicle->brakeInput = 0;
    // The handbrake stops the bus here, since the brake pedal would keep it reversing.
    vehicle->handbrakeInput = 1;
    drive(3);
    vehicle->handbrakeInput = 0;
    vehicle->killOrStartEngine();
    EXPECT_FALSE(vehicle->engineRunning);
    vehicle->throttleInput = 1;
    drive(3);
    EXPECT_LT(vehicle->speed(), 0.5f);
    // The throttle has been held since before this call, so starting the engine is enough to make
    // the bus drive off.
    kit::PlayerVehicle::killOrStartEngine();  // the current player vehicle is this bus
    EXPECT_TRUE(vehicle->engineRunning);
    drive(3);
    EXPECT_GT(vehicle->speed(), 5);
}

TEST_F(VehicleKitTest, AFullSteerAtSpeedKeepsTheBusOnItsWheels) {
    vehicle->maxSpeed = 90;
    vehicle->throttleInput = 1;
    drive(15);
    ASSERT_GT(vehicle->speed(), 60);
    float lowest = 1;
    // Three seconds each way at full lock; the changes of side throw the weight of the bus across.
    // An up.y of 0.9 is a lean of about 26 degrees.
    for (float steer : {1.0f, -1.0f, 1.0f}) {
        vehicle->steerInput = steer;
        for (int i = 0; i < 150; ++i) {
            stepFrames(1, 50);
            lowest = std::min(lowest, bus.object->transform().up().y);
        }
    }
    EXPECT_GT(lowest, 0.9f);
    // A bus that had nearly stopped would stay upright without proving anything.
    EXPECT_GT(vehicle->speed(), 30);
}

TEST_F(VehicleKitTest, TheKeyboardDrivesThePlayerVehicleInEveryControlMode) {
    auto& controls = make("rcccanvas").add<kit::DrivingControls>();
    for (auto mode :
         {kit::ControlMode::TouchButtons, kit::ControlMode::SteeringWheel, kit::ControlMode::Tilt}) {
        kit::DrivingControls::setControlMode(mode);
        engine.input().pressKey("w");
        engine.input().pressKey("left");
        // Half a second gives the steering time to build up, as the key does not have to give full
        // lock at once.
        stepFrames(30, 60);
        EXPECT_EQ(vehicle->throttleInput, 1);
        EXPECT_LT(vehicle->steerInput, -0.9f);
        engine.input().releaseKey("w");
        engine.input().releaseKey("left");
        stepFrames(30, 60);
        EXPECT_EQ(vehicle->throttleInput, 0);
        EXPECT_NEAR(vehicle->steerInput, 0, 0.01f) << "the steering springs back";
    }
    kit::DrivingControls::setControlMode(kit::ControlMode::Tilt);
    engine.input().setAxis("Tilt", 0.4f);
    stepFrames(1, 60);
    // One frame is enough: the tilt value reaches the steering as it is, without the build-up the
    // keys get.
    EXPECT_FLOAT_EQ(vehicle->steerInput, 0.4f);
    engine.input().setAxis("Tilt", 0);
    // Cruise: the accelerator's pressed flag holds the pedal down.
    auto& pedal = make("racebtn").add<kit::AcceleratorButton>();
    controls.accelerator = Ref<kit::AcceleratorButton>(pedal);
    pedal.pressed = true;
    stepFrames(1, 60);
    EXPECT_EQ(vehicle->throttleInput, 1);
    // An AI driver at the wheel takes the vehicle from the controls.
    pedal.pressed = false;
    auto& ai = bus.object->add<kit::AIDriver>();
    // A value the controls would not leave: with "w" held they would write 1, so anything else
    // shows that they kept off. Once the AI driver is off, the key still held takes effect within
    // a frame.
    vehicle->throttleInput = 0.25f;
    engine.input().pressKey("w");
    stepFrames(1, 60);
    EXPECT_NE(vehicle->throttleInput, 1);
    ai.setEnabled(false);
    stepFrames(1, 60);
    EXPECT_EQ(vehicle->throttleInput, 1);
}

TEST_F(VehicleKitTest, TheAIDriverFollowsItsRouteAndStopsAtItsEnd) {
    auto& ai = bus.object->add<kit::AIDriver>();
    // Off before it has a route, and kept off for two seconds to show that a disabled driver
    // leaves the bus standing.
    ai.setEnabled(false);
    auto& route = make("route");
    // Straight ahead along z, then a right-hand bend to the east; the children are created in
    // driving order.
    const Vec3 points[] = {{0, 0, 20}, {0, 0, 40}, {10, 0, 55}, {30, 0, 60}, {60, 0, 60}};
    for (const Vec3& p : points) route.createChild("point").transform().localPosition = p;
    ai.route = Ref<GameObject>(route);
    ai.targetSpeed = 35;
    drive(2);
    EXPECT_LT(vehicle->speed(), 0.5f) << "switched off, it does not drive";
    ai.setEnabled(true);
    float fastest = 0;
    for (int i = 0; i < 50 * 40 && !ai.finished(); ++i) {
        stepFrames(1, 50);
        fastest = std::max(fastest, vehicle->speed());
    }
    // The route can count as finished while the bus still rolls, so it gets four more seconds to
    // stop.
    drive(4);
    ASSERT_TRUE(ai.finished());
    EXPECT_GT(fastest, 25);
    EXPECT_LT(fastest, 40);
    EXPECT_LT(vehicle->speed(), 0.5f);
    Vec3 at = bus.object->transform().position();
    // The bus's own height is used in the target, which leaves only the distance on the ground.
    EXPECT_LT(Vec3::distance(at, {60, at.y, 60}), 8);
}

TEST_F(VehicleKitTest, TheChaseCameraSitsBehindAndAboveThePlayerVehicle) {
    auto& rig = make("mainrcccam");
    rig.add<Camera>();
    auto& chase = rig.add<kit::ChaseCamera>();
    chase.distance = 10;
    chase.height = 4;
    // Facing +x, so behind the bus is -x: the expected offset is {-10, 4, 0}. A camera that
    // ignored the heading would sit at -z instead.
    bus.object->transform().setEulerAngles({0, 90, 0});
    stepFrames(50, 50);
    // Puts the camera at its place at once, so that no lag from following is left in the offset.
    chase.snap();
    stepFrames(1, 50);
    Vec3 offset = rig.transform().position() - bus.object->transform().position();
    EXPECT_NEAR(offset.x, -10, 0.1f);
    EXPECT_NEAR(offset.y, 4, 0.1f);
    EXPECT_NEAR(offset.z, 0, 0.1f);
    EXPECT_GT(rig.transform().forward().x, 0.9f) << "it looks at the bus";
}

class KitPartsTest : public EngineFixture {};

TEST_F(KitPartsTest, TheJoystickGivesEachAxisWithinMinusOneToOne) {
    auto& stick = make("joystick").add<kit::TouchJoystick>();
    stick.setInput({3, -0.5f});
    stepFrames(1);
    // The axes are limited one by one: 3 becomes 1 and -0.5 stays. The keys below give {-1, 1}, a
    // diagonal that is not shortened to length one.
    EXPECT_EQ(stick.direction(), (Vec2{1, -0.5f}));
    // Let go first, so that the keys alone decide the direction.
    stick.release();
    engine.input().pressKey("a");
    engine.input().pressKey("w");
    stepFrames(1);
    EXPECT_EQ(stick.direction(), (Vec2{-1, 1}));
}

TEST_F(KitPartsTest, TheWaypointFollowerWalksItsPathWhileEnabledAndStopsAtTheEnd) {
    auto& path = make("path");
    path.createChild("a").transform().localPosition = {0, 0, 3};
    path.createChild("b").transform().localPosition = {4, 0, 3};
    auto& walker = make("walker");
    auto& follow = walker.add<kit::WaypointFollower>();
    follow.path = Ref<GameObject>(path);
    follow.speed = 2;
    follow.setEnabled(false);
    stepSeconds(1);
    EXPECT_EQ(walker.transform().position(), (Vec3{}));
    follow.setEnabled(true);
    // At 2 m/s one second ends 2 m along the first leg of 3 m. The whole path is 7 m, or 3.5 s, so
    // the five seconds that follow run well past its end, and the walker must stop exactly on the
    // last point.
    stepSeconds(1);
    EXPECT_NEAR(walker.transform().position().z, 2, 0.05f);
    EXPECT_NEAR(walker.transform().forward().z, 1, 0.01f);
    stepSeconds(5);
    EXPECT_TRUE(follow.finished());
    EXPECT_EQ(walker.transform().position(), (Vec3{4, 0, 3}));
    EXPECT_NEAR(walker.transform().forward().x, 1, 0.01f);
}

}  // namespace
