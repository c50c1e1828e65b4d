/*
 * Tests the add-ons around a vehicle: a start-up correction of its body and wheels, and the
 * animation and hand placement of a seated driver. The wheel tests let the engine run the
 * component by stepping frames. The driver tests switch the driver component off and call follow
 * themselves, so that they choose the time step and the vehicle state it reads. The last tests
 * look at the goals that the hand, foot, look and spine settings leave on an animator.
 */
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/collision.h"
#include "engine/physics_world.h"
#include "kit/driver_ik_controller.h"
#include "kit/rcc_driver_ik_controller.h"
#include "kit/rcc_runtime_wheel_fix.h"
#include "kit/vehicle_controller.h"
#include "support/engine_fixture.h"
#include "support/test_bus.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

class WheelFixTest : public EngineFixture {
  protected:
    testing_support::TestBus bus(Vec3 at) {
        auto& o = make("bus");
        o.transform().localPosition = at;
        return testing_support::makeBus(o);
    }
};

TEST_F(WheelFixTest, StartUpSetsTheBodyTheWheelsAndTheEngineWideSteps) {
    testing_support::makeGround(engine.scenes().active());
    auto b = bus({});
    b.body->resetCenterOfMass();  // the body box's own centre: 1.9 up
    // Set away from 0.02 first, so that the check below shows the component changed it.
    engine.clock().setFixedStep(0.05);
    auto& fix = b.object->add<RCC_RuntimeWheelFix>();
    stepFrames(1, 50);
    EXPECT_EQ(fix.rb.get(), b.body);
    EXPECT_EQ(fix.wheels.size(), 4u);
    EXPECT_DOUBLE_EQ(engine.clock().fixedStep(), 0.02);
    EXPECT_FLOAT_EQ(engine.render().physicsStep, 0.02f);
    EXPECT_DOUBLE_EQ(engine.clock().maximumDeltaTime(), 0.05);
    EXPECT_FLOAT_EQ(b.body->mass, 1500);
    EXPECT_FLOAT_EQ(b.body->drag, 0.05f);
    EXPECT_FLOAT_EQ(b.body->angularDrag, 0.5f);
    EXPECT_TRUE(b.body->interpolate);
    EXPECT_TRUE(b.body->continuousCollisionDetection);
    // Lowered by 0.4 from the reset centre: 1.9 - 0.4 = 1.5. Without the reset above, the starting
    // height would be whatever the bus builder chose.
    EXPECT_NEAR(b.body->centerOfMass().y, 1.9f - 0.4f, 1e-4f);
    for (auto* w : b.wheels) {
        EXPECT_FLOAT_EQ(w->suspensionDistance, 0.3f);
        EXPECT_FLOAT_EQ(w->spring, 35000);
        EXPECT_FLOAT_EQ(w->damper, 4500);
        EXPECT_FLOAT_EQ(w->targetPosition, 0.5f);
        EXPECT_FLOAT_EQ(w->forceAppPointDistance, 0.1f);
        EXPECT_FLOAT_EQ(w->wheelDampingRate, 1);
        // Start-up adds 0.02 to a radius of 0.5. A wheel in the air gains 0.001 a step, so 0.521
        // fits the tolerance and 0.522, two steps, does not.
        EXPECT_NEAR(w->radius, 0.52f, 0.0015f) << "0.02 once, and at most one step of growth before landing";
    }
}

TEST_F(WheelFixTest, AWheelInTheAirGrowsEveryPhysicsStepAndOneOnTheGroundDoesNot) {
    testing_support::makeGround(engine.scenes().active());
    // High enough to be still falling after the two seconds of the test: a free fall of that
    // length covers only about 20 m.
    auto flying = bus({0, 200, 0});
    auto& fly = make("far");
    // Set to one side, so that the two buses do not share a place on the ground.
    fly.transform().localPosition = {30, 0, 0};
    auto resting = testing_support::makeBus(fly);
    flying.object->add<RCC_RuntimeWheelFix>();
    resting.object->add<RCC_RuntimeWheelFix>();
    stepFrames(50, 50);  // to start up and settle
    // Measured after the first second, which leaves the one-time 0.02 of start-up out of the
    // difference.
    float inAir = flying.wheels[0]->radius;
    float onGround = resting.wheels[0]->radius;
    ASSERT_TRUE(resting.wheels[0]->isGrounded());
    stepFrames(50, 50);  // one second of physics steps
    EXPECT_FALSE(flying.wheels[0]->isGrounded());
    // Fifty steps of 0.001 each.
    EXPECT_NEAR(flying.wheels[0]->radius - inAir, 0.05f, 1e-4f);
    EXPECT_FLOAT_EQ(resting.wheels[0]->radius, onGround);
}

TEST_F(WheelFixTest, AVehicleWithoutABodyKeepsItsWheelsAndSkipsTheBodySettings) {
    auto& o = make("cart");
    auto& w = o.createChild("wheel").add<WheelCollider>();
    auto& fix = o.add<RCC_RuntimeWheelFix>();
    stepFrames(1, 50);
    EXPECT_FALSE(fix.rb);
    // With no body the wheel still gets both changes: 0.5 + 0.02 at start-up + 0.001 for one step
    // off the ground.
    EXPECT_NEAR(w.radius, 0.521f, 1e-4f);
}

// The seated driver in a bus whose speed and gear change the test sets.
class DriverAnimationTest : public EngineFixture {
  protected:
    // Builds the figure as a child of the bus and wires the driver to its animator and hand
    // controller, but not to the vehicle, which follow has to find through the parent. The right
    // hand starts on the wheel, so a test can see it being taken off.
    DriverAnimationTest() {
        testing_support::makeGround(engine.scenes().active());
        auto& o = make("bus");
        bus = testing_support::makeBus(o);
        vehicle = &o.add<kit::VehicleController>();
        auto& figure = o.createChild("driver");
        animator = &figure.add<Animator>();
        ik = &figure.add<DriverIKController>();
        ik->useRightHandIK = true;
        driver = &figure.add<RCC_DriverIKController>();
        driver->animator = Ref<Animator>(*animator);
        driver->IKControl = Ref<DriverIKController>(*ik);
        driver->setEnabled(false);  // the test runs its frames by hand
    }
    // The bus faces +z, so the z velocity is its forward speed. No physics step comes between
    // setting it and follow, which therefore reads exactly this value.
    void rolling(float forward) {
        bus.body->useGravity = false;
        bus.body->setVelocity({0, 0, forward});
        driver->follow(0.02f);
    }

    testing_support::TestBus bus;
    kit::VehicleController* vehicle = nullptr;
    Animator* animator = nullptr;
    DriverIKController* ik = nullptr;
    RCC_DriverIKController* driver = nullptr;
};

TEST_F(DriverAnimationTest, ReversingTurnsOnAtTwoMetresASecondAndOffOnlyAboveMinusOne) {
    struct Step {
        float forward;
        bool reversing;
    };
    // The two limits are apart, so the state depends on the way in: -1.5 is not reversing at
    // first, stays reversing after -2.0, and is not reversing again once -0.99 has switched it
    // off. Exactly -1.0 still counts as reversing.
    const Step steps[] = {{-1.5f, false}, {-2.0f, true},   {-1.5f, true},
                          {-1.0f, true},  {-0.99f, false}, {-1.5f, false}};
    for (const Step& s : steps) {
        rolling(s.forward);
        SCOPED_TRACE("rolling at " + std::to_string(s.forward));
        EXPECT_FLOAT_EQ(driver->directionInput, s.forward);
        EXPECT_EQ(driver->reversing, s.reversing);
        EXPECT_EQ(animator->getBool("reverse"), s.reversing);
        EXPECT_EQ(ik->useRightHandIK, !s.reversing);
    }
    EXPECT_EQ(driver->_carController.get(), vehicle) << "found on the figure's parent, then kept";
}

TEST_F(DriverAnimationTest, AGearChangeTakesTheRightHandOffTheWheelWhateverTheReversing) {
    vehicle->throttleInput = 1;
    bool sawShift = false;
    // At most 20 s of driving, ended by the first shift. The world steps before follow, so the
    // driver sees the gear state of the same frame.
    for (int i = 0; i < 50 * 20 && !sawShift; ++i) {
        stepFrames(1, 50);
        driver->follow(0.02f);
        if (vehicle->changingGear()) {
            sawShift = true;
            EXPECT_TRUE(animator->getBool("shiftgear"));
            EXPECT_FALSE(ik->useRightHandIK);
            // The bus rolls forwards, so the shift alone has taken the hand off the wheel.
            EXPECT_FALSE(driver->reversing);
        }
    }
    ASSERT_TRUE(sawShift);
    vehicle->throttleInput = 0;
    for (int i = 0; i < 50; ++i) {
        stepFrames(1, 50);
        driver->follow(0.02f);
    }
    EXPECT_FALSE(animator->getBool("shiftgear")) << "0.1 s after the shift the hand is back";
    EXPECT_TRUE(ik->useRightHandIK);
}

TEST_F(DriverAnimationTest, AnImpactOfTwoAndAHalfMetresASecondSetsDangerForAbout0Point1Seconds) {
    // The two differ only in impact speed, just under the limit and exactly on it; the limit
    // itself counts.
    Collision soft{{}, "Car", 2.4f, {}};
    Collision hard{{}, "Car", 2.5f, {}};
    vehicle->collided(soft);
    driver->follow(0.02f);
    EXPECT_FALSE(animator->getBool("danger"));
    vehicle->collided(hard);  // the figure hears its bus's collisions
    EXPECT_FLOAT_EQ(driver->impactInput, 1);
    int dangerFrames = 0;
    // The counts fit a steady fall from 1 by 0.05 a frame, applied before the flag is set: nine
    // frames from 0.95 to 0.55 lie above 0.5, the tenth reaches 0.5, and the twentieth reaches
    // zero.
    for (int i = 0; i < 20; ++i) {
        driver->follow(0.01f);
        dangerFrames += animator->getBool("danger");
    }
    EXPECT_EQ(dangerFrames, 9) << "above 0.5 for the first 0.1 s, frames of 0.01 s";
    EXPECT_FLOAT_EQ(driver->impactInput, 0);
}

TEST_F(DriverAnimationTest, SteeringIsSmoothedIntoTheSteerParameter) {
    vehicle->steerInput = 1;
    driver->follow(0.1f);
    // A step of 0.1 s covers half of the remaining gap: 0 to 0.5, then to 0.75. The step of a
    // whole second lands on 1 without overshooting, so the share covered is capped.
    EXPECT_FLOAT_EQ(animator->getFloat("steer"), 0.5f);
    driver->follow(0.1f);
    EXPECT_FLOAT_EQ(animator->getFloat("steer"), 0.75f);
    driver->follow(1.0f);
    EXPECT_FLOAT_EQ(driver->steerInput, 1);
}

class DriverIKTest : public EngineFixture {};

TEST_F(DriverIKTest, GoalsFollowTheirTargetsAndAMissingTargetWeighsNothing) {
    auto& figure = make("driver");
    auto& animator = figure.add<Animator>();
    auto& ik = figure.add<DriverIKController>();
    ik._animator = Ref<Animator>(animator);
    auto& grip = make("grip");
    grip.transform().localPosition = {0.3f, 1.2f, 0.5f};
    auto& eyes = make("road ahead");
    eyes.transform().localPosition = {0, 1.5f, 20};
    auto& spine = figure.createChild("spine");
    ik.TargetLeftHandIk = Ref<GameObject>(grip);
    ik.lookAtTarget = Ref<GameObject>(eyes);
    ik.spineBone = Ref<GameObject>(spine);
    ik.SpineTargetRotation = {10, 0, 0};
    // Called by name with a number, where 1 switches on and 0 off; this one sets the flags of both
    // hands.
    ik.callOperation("EnableBothHandsIK", 1);
    ik.callOperation("EnableFootIK", 1);
    ik.callOperation("EnableLookAt", 1);
    ik.callOperation("EnableSpineLook", 1);
    EXPECT_TRUE(ik.useLeftHandIK && ik.useRightHandIK && ik.useFootIK && ik.useLookAt && ik.useSpineLook);
    stepFrames(1);
    const IKGoalState& left = animator.ikGoal(AvatarIKGoal::LeftHand);
    EXPECT_EQ(left.positionWeight, 1);
    EXPECT_EQ(left.rotationWeight, 1);
    EXPECT_EQ(left.position, (Vec3{0.3f, 1.2f, 0.5f}));
    // The flag is on, yet the weight stays zero, so the hand is not pulled towards a place nobody
    // set.
    EXPECT_EQ(animator.ikGoal(AvatarIKGoal::RightHand).positionWeight, 0) << "no target";
    EXPECT_EQ(animator.ikGoal(AvatarIKGoal::LeftFoot).positionWeight, 0);
    EXPECT_EQ(animator.lookAtWeight(), 1);
    EXPECT_EQ(animator.lookAtPosition(), (Vec3{0, 1.5f, 20}));
    EXPECT_NEAR(spine.transform().localEulerAngles().x, 10, 1e-3f);
    ik.callOperation("EnableLeftHandIK", 0);
    ik.callOperation("EnableLookAt", 0);
    // The goals are rewritten in a frame, so the weights are read only after one has run; the grip
    // is still assigned, and the flag alone brings its weight to zero.
    stepFrames(1);
    EXPECT_EQ(animator.ikGoal(AvatarIKGoal::LeftHand).positionWeight, 0);
    EXPECT_EQ(animator.lookAtWeight(), 0);
}

TEST_F(DriverIKTest, WithoutAnAnimatorNothingHappens) {
    auto& figure = make("driver");
    // Sits on the same object but is not assigned to the controller, which must neither pick it up
    // nor log an error.
    auto& animator = figure.add<Animator>();  // there, but not the controller's
    auto& ik = figure.add<DriverIKController>();
    auto& grip = make("grip");
    ik.TargetLeftHandIk = Ref<GameObject>(grip);
    ik.useLeftHandIK = true;
    stepFrames(2);
    EXPECT_EQ(animator.ikGoal(AvatarIKGoal::LeftHand).positionWeight, 0);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
