#pragma once

// Bullet shapes from collider geometry. Internal to the engine's physics.

#include <memory>
#include <string>

#include "engine/physics_internal.h"

namespace engine {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;  // kept alive for a triangle mesh shape
    float volume = 0;                      // for the centre of mass of a compound body
};

// `scale` is the collider object's scale; `movable` asks for a convex shape
// (a body's part) instead of a triangle mesh. An empty shape comes back when
// the geometry has nothing to collide with, and `problem` says why.
BuiltShape buildShape(const ColliderGeometry& geometry, const Vec3& scale, bool movable,
                      std::string& problem);

}  // namespace engine
