/*
 * Runs the physics world through whole engine frames and checks what game code can observe:
 * speeds, poses, wheel contact, and the trigger and collision events that components hear. Most
 * tests step at 50 frames a second, so that a frame carries one physics step and frame counts
 * translate directly into physics time. Moving bodies are first settled or stepped once, then
 * given a velocity, and the result is read after a fixed number of frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/colliders.h"
#include "engine/collision.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/wheel_collider.h"
#include "support/engine_fixture.h"
#include "support/test_bus.h"

using namespace engine;
using testing_support::EngineFixture;
using testing_support::makeBus;
using testing_support::makeGround;
using testing_support::TestBus;

namespace {

// Every trigger and collision event an object's components hear.
struct Heard {
    std::string what;
    std::string otherTag;
    // Filled by collisions only; trigger events leave it at 0.
    float speed = 0;
};

// Copies the other object's tag when the event arrives, so the record does not depend on that
// object afterwards.
class EventRecorder : public Component {
    COACHLINE_COMPONENT(EventRecorder)
  public:
    std::vector<Heard> heard;
    int count(const std::string& what) const {
        int n = 0;
        for (const auto& h : heard) n += h.what == what;
        return n;
    }

  protected:
    void triggerEnter(GameObject& other) override { heard.push_back({"enter", other.tag()}); }
    void triggerExit(GameObject& other) override { heard.push_back({"exit", other.tag()}); }
    void collisionEnter(const Collision& hit) override {
        heard.push_back({"collision", hit.otherTag, hit.relativeSpeed});
    }
};

class PhysicsTest : public EngineFixture {
  protected:
    Scene& scene() { return engine.scenes().active(); }
    TestBus bus(Vec3 at = {}) {
        auto& o = make("bus");
        // Placed before makeBus gets the object, so the bus is built where it is to stand.
        o.transform().localPosition = at;
        return makeBus(o);
    }
    void settle() { stepFrames(100, 50); }  // two seconds at one physics step a frame
    GameObject& zone(const std::string& tag, Vec3 at, Vec3 size) {
        auto& z = make("zone");
        z.setTag(tag);
        z.transform().localPosition = at;
        auto& box = z.add<BoxCollider>();
        box.size = size;
        // A trigger reports overlaps without blocking, which lets a bus roll through the zone.
        box.isTrigger = true;
        return z;
    }
};

TEST_F(PhysicsTest, DragRollsStopsOrStopsHardAsInTheUsualEngines) {
    struct Case {
        float drag;
        float seconds;
        float minSpeed, maxSpeed;  // m/s after that time, from 50 km/h
    };
    // 50 km/h is 13.89 m/s. Exponential decay at drag 0.01 leaves about 13.6 after 2 s, inside the
    // first range. With drag 50, drag times the 0.02 s step is already 1, so ten steps are ample
    // for a stop.
    const Case cases[] = {{0.01f, 2.0f, 13.3f, 13.9f}, {10, 1.5f, 0, 0.05f}, {50, 0.2f, 0, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("drag " + std::to_string(c.drag));
        loadLayout("{}");
        makeGround(scene());
        TestBus b = bus();
        settle();
        b.body->setVelocity({0, 0, 50 / 3.6f});
        // Set after settling, so the drag acts on the measured run alone.
        b.body->drag = c.drag;
        stepFrames(static_cast<int>(c.seconds * 50), 50);
        float speed = b.body->velocity().length();
        EXPECT_GE(speed, c.minSpeed);
        EXPECT_LE(speed, c.maxSpeed);
    }
}

TEST_F(PhysicsTest, AHeavyBusRestsOnItsSpringsAtTheirRestPosition) {
    makeGround(scene());
    // Starting 0.3 m up makes the springs catch the bus and swing to rest within the two seconds
    // of settling.
    TestBus b = bus({0, 0.3f, 0});
    settle();
    for (auto* w : b.wheels) {
        EXPECT_TRUE(w->isGrounded());
        // Bullet's stock clamp of 6000 N a wheel would leave a ten-tonne bus on its bump stops.
        EXPECT_NEAR(w->compression(), 0.5f, 0.08f);
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.collider->tag(), "Ground");
    }
    EXPECT_NEAR(b.object->transform().position().y, 0, 0.05f);
    // Nearly no speed left: the compression above was read at rest, not while bouncing through the
    // middle.
    EXPECT_LT(b.body->velocity().length(), 0.02f);
}

TEST_F(PhysicsTest, EveryWheelOfABusRollingOverAWideGroundStaysOnItEveryStep) {
    // The ground is a box three kilometres wide: a general convex ray test loses
    // such a box now and then, and a wheel would drop its load for a step.
    makeGround(scene());
    TestBus b = bus();
    settle();
    // The sideways part takes the wheels across the ground at an angle. At 60 km/h, 150 steps of
    // 0.02 s cover about 50 m forward.
    b.body->setVelocity({3, 0, 60 / 3.6f});
    for (int step = 0; step < 150; ++step) {
        // One step at a time, so a contact lost for a single step is caught; a check at the end
        // would miss it.
        stepFrames(1, 50);
        for (size_t i = 0; i < b.wheels.size(); ++i)
            ASSERT_TRUE(b.wheels[i]->isGrounded()) << "wheel " << i << " at step " << step;
    }
    WheelHit hit;
    ASSERT_TRUE(b.wheels[0]->getGroundHit(hit));
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
}

TEST_F(PhysicsTest, AZoneReportsOneEnterAndOneLeaveToBothObjectsWithTheOtherTag) {
    makeGround(scene());
    TestBus b = bus();
    // The box spans z from 28 to 32. At 10 m/s the bus could cover 60 m in the 300 frames below,
    // so it has room to enter and leave.
    auto& zoneObject = zone("stoppoint", {0, 1.5f, 30}, {8, 3, 4});
    auto& onBus = b.object->add<EventRecorder>();
    auto& onZone = zoneObject.add<EventRecorder>();
    settle();
    b.body->setVelocity({0, 0, 10});
    stepFrames(300, 50);
    ASSERT_GT(b.object->transform().position().z, 45) << "the bus rolled through the zone";
    std::vector<std::string> busHeard, zoneHeard;
    for (const auto& h : onBus.heard) busHeard.push_back(h.what + " " + h.otherTag);
    for (const auto& h : onZone.heard) zoneHeard.push_back(h.what + " " + h.otherTag);
    // Comparing the complete lists also rules out repeated enters while the bus is inside.
    EXPECT_EQ(busHeard, (std::vector<std::string>{"enter stoppoint", "exit stoppoint"}));
    EXPECT_EQ(zoneHeard, (std::vector<std::string>{"enter Player", "exit Player"}));
}

TEST_F(PhysicsTest, AZoneHiddenWhileTouchedSaysNothingAndFiresAgainWhenShown) {
    auto& walker = make("walker");
    walker.setTag("Man");
    auto& rb = walker.add<Rigidbody>();
    // A kinematic body is moved by game code through its transform, not by forces or gravity.
    rb.isKinematic = true;
    walker.add<CapsuleCollider>().height = 1.8f;
    walker.transform().localPosition = {-10, 1, 0};
    auto& zoneObject = zone("drive", {0, 1, 0}, {3, 3, 3});
    auto& heard = walker.add<EventRecorder>();
    stepFrames(2, 50);
    // Fifty moves of 0.2 m take the walker from x = -10 to 0, the middle of a zone that reaches
    // from -1.5 to 1.5, and it stays there for the rest of the test.
    for (int i = 0; i < 50; ++i) {  // walked by game code into the zone
        walker.transform().translate({0.2f, 0, 0});
        stepFrames(1, 50);
    }
    EXPECT_EQ(heard.count("enter"), 1);
    zoneObject.hide();
    stepFrames(5, 50);
    EXPECT_EQ(heard.count("exit"), 0);
    zoneObject.show();
    stepFrames(5, 50);
    // The walker has not moved, so this second enter comes from showing the zone alone. The first
    // contact ended without an exit, which means listeners cannot rely on enters and exits pairing
    // up.
    EXPECT_EQ(heard.count("enter"), 2);
    EXPECT_EQ(heard.count("exit"), 0);
}

TEST_F(PhysicsTest, ACollisionReportsTheOtherTagAndTheSpeedOfTheImpact) {
    auto& wall = make("wall");
    wall.setTag("Wall");
    wall.transform().localPosition = {0, 0, 5};
    // The near face is at z = 4.5 and the ball's radius is 0.5, so they meet after 4 m: about 1.3
    // s at 3 m/s, well within the 150 frames.
    wall.add<BoxCollider>().size = {10, 10, 1};
    auto& wallHeard = wall.add<EventRecorder>();
    auto& ball = make("ball");
    ball.setTag("Car");
    auto& rb = ball.add<Rigidbody>();
    // Without gravity the ball keeps exactly the speed it is given, which is the impact speed
    // expected below.
    rb.useGravity = false;
    ball.add<SphereCollider>().radius = 0.5f;
    auto& ballHeard = ball.add<EventRecorder>();
    stepFrames(1, 50);
    rb.setVelocity({0, 0, 3});
    stepFrames(150, 50);
    ASSERT_EQ(ballHeard.count("collision"), 1);
    EXPECT_EQ(ballHeard.heard[0].otherTag, "Wall");
    EXPECT_NEAR(ballHeard.heard[0].speed, 3, 0.15f);
    ASSERT_EQ(wallHeard.count("collision"), 1);
    EXPECT_EQ(wallHeard.heard[0].otherTag, "Car");
}

TEST_F(PhysicsTest, AStartPoseSetByGameCodeMovesTheBodyAndItStaysThere) {
    makeGround(scene());
    TestBus b = bus();
    settle();
    b.body->setVelocity({0, 0, 10});
    stepFrames(50, 50);
    // A level start: the bus placed at its start pose, its velocity set to zero.
    b.object->transform().setPosition({40, 0, -20});
    // A yaw of 90 degrees turns forward from z to x, which the check on forward().x reads.
    b.object->transform().setEulerAngles({0, 90, 0});
    // Setting the pose does not stand in for this: with its old 10 m/s the bus would roll on from
    // the new place.
    b.body->setVelocity({});
    b.body->setAngularVelocity({});
    stepFrames(50, 50);
    Vec3 at = b.object->transform().position();
    EXPECT_NEAR(at.x, 40, 0.05f);
    EXPECT_NEAR(at.z, -20, 0.05f);
    EXPECT_NEAR(b.object->transform().forward().x, 1, 0.01f);
    EXPECT_LT(b.body->velocity().length(), 0.05f);
}

TEST_F(PhysicsTest, TheCentreOfMassIsTheCollidersUnlessSet) {
    auto& o = make("body");
    auto& rb = o.add<Rigidbody>();
    auto& low = o.createChild("low");
    low.add<BoxCollider>().size = {1, 1, 1};
    auto& high = o.createChild("high");
    high.transform().localPosition = {0, 2, 0};
    high.add<BoxCollider>().size = {1, 1, 3};  // three times the volume
    // Weighted by volume, (1 * 0 + 3 * 2) / 4 = 1.5. No frame has been stepped yet, so the value
    // must already reflect the child colliders when asked for.
    EXPECT_NEAR(rb.centerOfMass().y, 1.5f, 1e-4f);
    rb.setCenterOfMass({0, -1, 0});
    EXPECT_EQ(rb.centerOfMass(), (Vec3{0, -1, 0}));
    // Gravity would pull the body down during the step and shift the world position checked next.
    rb.useGravity = false;
    stepFrames(1, 50);
    EXPECT_NEAR(rb.worldCenterOfMass().y, -1, 1e-4f);
}

TEST_F(PhysicsTest, InterpolationSmoothsThePoseBetweenPhysicsSteps) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "interpolated" : "not interpolated");
        loadLayout("{}");
        auto& o = make("puck");
        auto& rb = o.add<Rigidbody>();
        rb.useGravity = false;
        rb.interpolate = smooth;
        o.add<SphereCollider>();
        stepFrames(1, 50);
        rb.setVelocity({1, 0, 0});
        // Two frames at 100 a second hold one physics step, so the puck is already moving when
        // counting starts.
        stepFrames(2, 100);
        int repeats = 0;
        float last = o.transform().position().x;
        for (int i = 0; i < 40; ++i) {  // two frames for every physics step
            stepFrames(1, 100);
            float x = o.transform().position().x;
            // Exact equality is intended: a repeat is a frame in which the pose was not moved at
            // all.
            if (x == last) ++repeats;
            last = x;
        }
        if (smooth)
            EXPECT_EQ(repeats, 0);
        else
            EXPECT_GE(repeats, 15);
    }
}

TEST_F(PhysicsTest, ContinuousDetectionKeepsAFastBodyFromPassingThroughAThinWall) {
    auto& wall = make("wall");
    wall.transform().localPosition = {0, 0, 10};
    // At 200 m/s the bullet covers 4 m a step, from z = 8 straight to 12, so checking only the
    // poses at each step would never find it touching this 0.1 m wall.
    wall.add<BoxCollider>().size = {10, 10, 0.1f};
    auto& bullet = make("bullet");
    auto& rb = bullet.add<Rigidbody>();
    rb.useGravity = false;
    rb.continuousCollisionDetection = true;
    bullet.add<SphereCollider>().radius = 0.1f;
    stepFrames(1, 50);
    rb.setVelocity({0, 0, 200});
    stepFrames(20, 50);
    EXPECT_LT(bullet.transform().position().z, 10);
}

TEST_F(PhysicsTest, ARoadStripMeshCarriesTheBus) {
    auto& road = make("road");
    // There is no other ground in this test, so the bus would fall if the strip's mesh did not
    // carry it.
    road.shape.kind = ShapeKind::RoadStrip;
    road.shape.size = {10, 1, 60};
    road.add<MeshCollider>();
    TestBus b = bus({0, 0.3f, 0});
    settle();
    EXPECT_TRUE(b.wheels[0]->isGrounded());
    EXPECT_NEAR(b.object->transform().position().y, 0, 0.05f);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, AFrozenBodyKeepsItsOrientationUnderTorqueAndThawsWhenAsked) {
    auto& o = make("crate");
    o.transform().localPosition = {0, 5, 0};
    o.add<BoxCollider>();
    auto& body = o.add<Rigidbody>();
    body.useGravity = false;
    body.freezeRotation = true;
    for (int i = 0; i < 50; ++i) {
        // Applied again before each frame, so a full second of steady torque works against the
        // freeze.
        body.addTorque({0, 50, 0});
        stepFrames(1, 50);
    }
    EXPECT_NEAR(o.transform().eulerAngles().y, 0, 0.01);
    body.freezeRotation = false;
    for (int i = 0; i < 50; ++i) {
        body.addTorque({0, 50, 0});
        stepFrames(1, 50);
    }
    // The turning speed is checked and not the angle, since an angle can wrap round while the
    // crate spins.
    EXPECT_GT(body.angularVelocity().length(), 0.1f);
}

}  // namespace
