#pragma once

#include <array>

#include "engine/math.h"

namespace engine {

// A 4x4 matrix in column-major order (as OpenGL reads it): poses, views and projections.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(const Vec3& p) const;  // with the perspective divide
    // x, y, z and w of the product with (p, 1), before any divide.
    std::array<float, 4> transform4(const Vec3& p) const;

    static Mat4 translation(const Vec3& t);
    static Mat4 rotation(const Quat& q);
    static Mat4 scale(const Vec3& s);
    // Translation, then rotation, then scale, as an object's pose is applied.
    static Mat4 pose(const Vec3& position, const Quat& rotation, const Vec3& scale);
    // Vertical field of view in degrees; maps the view's -Z to the screen's depth.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
    // The world as seen from an eye with this rotation. The game's world
    // looks down +Z; OpenGL's view space looks down -Z, so Z is mirrored here.
    static Mat4 view(const Vec3& eye, const Quat& rotation);
};

// The six planes of a view's frustum, each as (normal, distance) pointing inwards.
class Frustum {
  public:
    explicit Frustum(const Mat4& viewProjection);
    // False only when the sphere is wholly outside one plane.
    bool containsSphere(const Vec3& centre, float radius) const;

  private:
    std::array<std::array<float, 4>, 6> planes_{};
};

}  // namespace engine
