/*
 * Carries what a component's collisionEnter hook learns about one physical contact.
 */
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class GameObject;

struct Collision {
    Ref<GameObject> other;
    std::string otherTag;
    float relativeSpeed = 0;
    Vec3 point;
};

}  // namespace engine
