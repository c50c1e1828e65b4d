/*
 * Builds the bus and the ground that driving tests share. The bus parts are added to the caller's
 * root object, and TestBus only points at them, so it must not outlive root.
 */
#include "support/test_bus.h"

#include "engine/colliders.h"
#include "engine/scene.h"

namespace testing_support {

TestBus makeBus(engine::GameObject& root, float mass) {
    TestBus bus;
    bus.object = &root;
    root.setTag("Player");
    bus.body = &root.add<engine::Rigidbody>();
    bus.body->mass = mass;
    bus.body->drag = 0.01f;
    bus.body->angularDrag = 0.5f;
    bus.body->setCenterOfMass({0, 1.2f, 0});
    auto& box = root.createChild("body");
    // The box spans heights 0.6 to 3.2 (1.9 ± 1.3), clear of the road.
    box.transform().localPosition = {0, 1.9f, 0};
    box.add<engine::BoxCollider>().size = {2.5f, 2.6f, 11};
    const float spots[4][2] = {{-1.05f, 3.8f}, {1.05f, 3.8f}, {-1.05f, -3.8f}, {1.05f, -3.8f}};
    for (int i = 0; i < 4; ++i) {
        auto& w = root.createChild("wheel" + std::to_string(i));
        // With the origin on the road, 0.7 - 0.5 leaves 0.2 m below the wheel, half its travel.
        w.transform().localPosition = {spots[i][0], 0.7f, spots[i][1]};
        auto& wheel = w.add<engine::WheelCollider>();
        wheel.radius = 0.5f;
        wheel.suspensionDistance = 0.4f;
        wheel.spring = 200000;
        wheel.damper = 25000;
        wheel.forceAppPointDistance = 1.0f;
        bus.wheels.push_back(&wheel);
    }
    return bus;
}

engine::GameObject& makeGround(engine::Scene& scene) {
    auto& ground = scene.createObject("ground");
    ground.setTag("Ground");
    auto& box = ground.add<engine::BoxCollider>();
    box.size = {3000, 1, 3000};
    // Half the 1 m thickness down, which puts the top at 0.
    box.center = {0, -0.5f, 0};
    return ground;
}

}  // namespace testing_support
