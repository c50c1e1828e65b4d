/*
 * Tests putting a bus back on its road and holding it inside a fenced play area. The first test
 * checks the nearest-point geometry alone. The others run a simulated bus: the world takes a step,
 * then the recovery is updated with the vehicle, the road and the same step length, and the text
 * it returns tells why it put the bus back, or is empty.
 */
#include <gtest/gtest.h>

#include "kit/bus_recovery.h"
#include "kit/vehicle_controller.h"
#include "support/engine_fixture.h"
#include "support/test_bus.h"

namespace {

using engine::Vec3;
using kit::BusRecovery;
using kit::nearestRoadPoint;

TEST(BusRecovery, TheNearestRoadPointLiesOnTheNearestLegAndFacesAlongIt) {
    // An L: 100 m north, then 100 m east.
    const std::vector<Vec3> road = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}};
    struct Case {
        Vec3 from, at, along;
    };
    // Each case gives a start, the expected point and the direction of its leg. From {60, 0, 120}
    // the second leg is 20 m away and the first about 63 m, so the second wins. Past either end
    // the point is clamped to that end.
    const Case cases[] = {
        {{5, 3, 40}, {0, 0, 40}, {0, 0, 1}},      // beside the first leg, the height left out
        {{60, 0, 120}, {60, 0, 100}, {1, 0, 0}},  // beside the second leg
        {{-30, 0, -30}, {0, 0, 0}, {0, 0, 1}},    // before the start: the start
        {{200, 0, 100}, {100, 0, 100}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        auto p = nearestRoadPoint(road, c.from);
        ASSERT_TRUE(p);
        EXPECT_NEAR(Vec3::distance(p->position, c.at), 0, 1e-3f) << c.from.x << " " << c.from.z;
        EXPECT_NEAR(Vec3::distance(p->along, c.along), 0, 1e-3f);
    }
    EXPECT_FALSE(nearestRoadPoint({}, {1, 2, 3}));
    // One point has no leg to give a direction, so the third argument supplies it: {1, 5, 0} loses
    // its height and is scaled to length one.
    auto single = nearestRoadPoint({{4, 0, 4}}, {0, 0, 0}, {1, 5, 0});
    ASSERT_TRUE(single);
    EXPECT_NEAR(Vec3::distance(single->along, {1, 0, 0}), 0, 1e-3f)
        << "a one-point road keeps the bus's heading, level";
}

class BusRecoveryRun : public testing_support::EngineFixture {
  protected:
    BusRecoveryRun() {
        testing_support::makeGround(engine.scenes().active());
        auto& o = make("bus");
        testing_support::makeBus(o);
        vehicle = &o.add<kit::VehicleController>();
        // One second for the bus to settle on its wheels before a test disturbs it.
        stepFrames(50, 50);
    }
    // Steps the world and the recovery together; the reason of the first put-back, if any.
    std::string run(float seconds, bool resetFirst = false) {
        // A step is 1/50 s, matching the 0.02 given to the recovery. The reset is passed in the
        // first step only, and an early return leaves the world just as the put-back left it.
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            stepFrames(1, 50);
            std::string why = recovery.update(*vehicle, road, 0.02f, resetFirst && i == 0);
            if (!why.empty()) return why;
        }
        return {};
    }
    engine::Transform& bus() { return vehicle->object().transform(); }

    kit::VehicleController* vehicle = nullptr;
    BusRecovery recovery;
    std::vector<Vec3> road = {{20, 0, -50}, {20, 0, 50}};
};

TEST_F(BusRecoveryRun, TheResetKeyPutsTheBusStoppedOnTheRoadFacingAlongIt) {
    EXPECT_EQ(run(0.2f), "") << "a bus standing on its wheels is left alone";
    // Turned away from the road's +z direction, so that the forward check can only pass if the
    // recovery turns the bus.
    bus().setEulerAngles({0, 70, 0});
    EXPECT_EQ(run(0.1f, true), "the reset key");
    EXPECT_NEAR(bus().position().x, 20, 0.01f);
    EXPECT_NEAR(bus().forward().z, 1, 0.01f);
    EXPECT_TRUE(engine.transcript().contains("bus back on the road: the reset key"));
    EXPECT_EQ(run(1), "");
    EXPECT_GT(bus().up().y, 0.95f) << "it lands on its wheels";
}

TEST_F(BusRecoveryRun, ABusOnItsSideFor3SecondsOrBelowTheWorldComesBackByItself) {
    bus().setEulerAngles({0, 0, 90});
    // The 2.8 s and 0.5 s runs add up on one recovery object: 140 steps stay under the limit, and
    // the next 25 cross it at about step 150.
    EXPECT_EQ(run(2.8f), "") << "not before 3 s";
    EXPECT_EQ(run(0.5f), "it lay on its side for 3 s");
    EXPECT_GT(bus().up().y, 0.95f);

    run(1);
    bus().setPosition({0, -30, 0});
    EXPECT_EQ(run(0.1f), "it fell below the world");
    EXPECT_NEAR(bus().position().y, BusRecovery::kLift, 0.05f);
}

TEST_F(BusRecoveryRun, TheBusStopsAtTheFenceAroundThePlayAreaAndALevelsOwnMoveWidensIt) {
    run(0.1f);
    const float edge = 20 + BusRecovery::kFenceMargin;  // the road's east side and the margin
    EXPECT_NEAR(recovery.fenceMax().x, edge, 1e-3f);
    bus().setPosition({edge - 2, bus().position().y, 0});
    run(0.1f);  // a jump the level made: from here on it counts as inside
    EXPECT_GT(recovery.fenceMax().x, edge);

    // A new recovery drops the fence that the jump widened, so the edge worked out above holds
    // again.
    BusRecovery fresh;
    recovery = fresh;
    bus().setPosition({0, bus().position().y, 0});
    run(0.1f);
    for (int i = 0; i < 150; ++i) {  // three seconds flat out east
        // Set anew before each step, so the push outwards goes on after the fence has stopped it.
        // The 3 m/s along z would give about 9 m in three seconds if nothing held it.
        vehicle->body()->setVelocity({25, 0, 3});
        stepFrames(1, 50);
        recovery.update(*vehicle, road, 0.02f, false);
    }
    EXPECT_NEAR(bus().position().x, edge, 0.6f) << "held at the fence";
    EXPECT_LE(vehicle->body()->velocity().x, 0.01f) << "no speed left outwards";
    EXPECT_GT(bus().position().z, 3) << "free to slide along it";
    EXPECT_TRUE(engine.transcript().contains("bus stopped at the edge of the play area"));
}

}  // namespace
