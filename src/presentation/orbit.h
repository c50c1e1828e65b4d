#pragma once

#include "engine/math.h"
#include "engine/transform.h"

namespace presentation {

// Turns a transform about a world axis through `point`: its position swings
// round the point and its rotation turns with it, as a camera circling a bus.
void rotateAround(engine::Transform& transform, const engine::Vec3& point, const engine::Vec3& axis,
                  float degrees);

// An angle in degrees as the signed value in (-180, 180]: a camera tilted up
// by 10 degrees reads -10, not 350.
float signedAngle(float degrees);

}  // namespace presentation
