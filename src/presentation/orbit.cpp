/*
 * Circles a transform about a point and folds angles into a signed half-turn range.
 */
#include "presentation/orbit.h"

#include <cmath>

namespace presentation {

void rotateAround(engine::Transform& transform, const engine::Vec3& point, const engine::Vec3& axis,
                  float degrees) {
    engine::Quat turn = engine::Quat::axisAngle(axis, degrees);
    transform.setPosition(point + turn * (transform.position() - point));
    transform.setRotation(turn * transform.rotation());
}

float signedAngle(float degrees) {
    // fmod keeps the sign, so 350 becomes -10 below and -190 becomes 170.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

}  // namespace presentation
