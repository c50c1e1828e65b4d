// The cost of one physics step of a race: the player's bus and four buses on
// their AI drivers going round a loop, among 200 static colliders, stepped at
// 50 Hz. Target: below 0.5 ms per physics step on the development machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/colliders.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/wheel_collider.h"
#include "kit/ai_driver.h"
#include "kit/vehicle_controller.h"

using namespace engine;

namespace {

constexpr float kLoopRadius = 90;

GameObject& makeBus(Scene& scene, const std::string& name, float angle) {
    auto& bus = scene.createObject(name);
    bus.transform().localPosition = {kLoopRadius * std::cos(angle), 0, kLoopRadius * std::sin(angle)};
    bus.transform().setEulerAngles({0, -angle * kRadToDeg, 0});  // along the loop, anticlockwise
    auto& rb = bus.add<Rigidbody>();
    rb.mass = 10000;
    rb.drag = 0.01f;
    rb.angularDrag = 0.5f;
    rb.setCenterOfMass({0, 1.2f, 0});
    auto& body = bus.createChild("body");
    body.transform().localPosition = {0, 1.9f, 0};
    body.add<BoxCollider>().size = {2.5f, 2.6f, 11};
    const float spots[4][2] = {{-1.05f, 3.8f}, {1.05f, 3.8f}, {-1.05f, -3.8f}, {1.05f, -3.8f}};
    for (int i = 0; i < 4; ++i) {
        auto& w = bus.createChild("wheel" + std::to_string(i));
        w.transform().localPosition = {spots[i][0], 0.7f, spots[i][1]};
        auto& wheel = w.add<WheelCollider>();
        wheel.suspensionDistance = 0.4f;
        wheel.spring = 200000;
        wheel.damper = 25000;
        wheel.forceAppPointDistance = 1;
    }
    auto& vehicle = bus.add<kit::VehicleController>();
    vehicle.engineTorque = 9000;
    return bus;
}

struct Race {
    Engine engine;
    Race() {
        Log::setTerminalEnabled(false);
        Scene& scene = engine.scenes().active();
        auto& ground = scene.createObject("ground");
        auto& floor = ground.add<BoxCollider>();
        floor.size = {600, 1, 600};
        floor.center = {0, -0.5f, 0};
        // Buildings and props on both sides of the loop: 200 static boxes.
        for (int i = 0; i < 200; ++i) {
            float a = static_cast<float>(i) / 100.0f * 2 * 3.14159265f;
            float r = i % 2 ? kLoopRadius + 14 : kLoopRadius - 14;
            auto& prop = scene.createObject("prop" + std::to_string(i));
            prop.transform().localPosition = {r * std::cos(a), 2, r * std::sin(a)};
            prop.add<BoxCollider>().size = {3, 4, 3};
        }
        auto& loop = scene.createObject("loop");
        for (int i = 0; i < 36; ++i) {
            float a = static_cast<float>(i) / 36.0f * 2 * 3.14159265f;
            loop.createChild("point").transform().localPosition = {kLoopRadius * std::cos(a), 0,
                                                                   kLoopRadius * std::sin(a)};
        }
        auto& player = makeBus(scene, "player", 0);
        player.get<kit::VehicleController>()->throttleInput = 0.6f;
        player.get<kit::VehicleController>()->steerInput = -0.3f;
        for (int i = 1; i <= 4; ++i) {
            auto& bus = makeBus(scene, "opponent" + std::to_string(i), static_cast<float>(i) * 0.5f);
            auto& ai = bus.add<kit::AIDriver>();
            ai.route = Ref<GameObject>(loop);
            ai.loop = true;
            ai.targetSpeed = 45;
        }
        for (int i = 0; i < 250; ++i) engine.step(0.02);  // settled and up to speed
    }
};

// A whole frame of one fixed step: the kit's fixed updates and the physics.
void BM_RaceFrameOfOnePhysicsStep(benchmark::State& state) {
    Race race;
    for (auto _ : state) race.engine.step(0.02);
    state.counters["bodies"] = race.engine.physics().bodyCount();
    state.counters["static colliders"] = race.engine.physics().staticColliderCount();
    state.counters["sub-steps"] = PhysicsWorld::subStepsFor(0.02);
    // The race is a race: the buses are moving and on their wheels.
    float speeds = 0;
    int upright = 0;
    for (auto& v : SceneManager::findObjectsOfType<kit::VehicleController>()) {
        speeds += v->speed();
        upright += v->transform().up().y > 0.95f;
    }
    state.counters["mean km/h"] = speeds / 5;
    state.counters["upright"] = upright;
}
BENCHMARK(BM_RaceFrameOfOnePhysicsStep)->Unit(benchmark::kMicrosecond);

// The physics world's step alone.
void BM_RacePhysicsStep(benchmark::State& state) {
    Race race;
    for (auto _ : state) race.engine.physics().step(0.02);
}
BENCHMARK(BM_RacePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
