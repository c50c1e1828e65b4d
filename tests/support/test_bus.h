#pragma once

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/wheel_collider.h"

namespace testing_support {

// A ten-tonne bus on four wheels, as the driving layouts build one: a body
// box 11 m long on a Rigidbody, its centre of mass 1.2 m up, and wheels of
// radius 0.5 on 0.4 m of travel. Its origin is on the road when it rests.
struct TestBus {
    engine::GameObject* object = nullptr;
    engine::Rigidbody* body = nullptr;
    std::vector<engine::WheelCollider*> wheels;
};

TestBus makeBus(engine::GameObject& root, float mass = 10000);
// A flat ground 3 km across with its top at height 0.
engine::GameObject& makeGround(engine::Scene& scene);

}  // namespace testing_support
