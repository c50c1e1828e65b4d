/*
 * Builds the 4x4 matrices that take a point from an object's space towards the screen, and tests
 * spheres against a view's planes. Matrices multiply column vectors, so in a product the rightmost
 * factor acts first. The builders start from the identity and overwrite only the entries they
 * need; pose and view are products of the simpler ones. Frustum expects projection times view,
 * which gives planes in world space.
 */
#include "engine/matrix.h"

#include <cmath>

namespace engine {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
            r.at(row, col) = sum;
        }
    return r;
}

std::array<float, 4> Mat4::transform4(const Vec3& p) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row)
        out[static_cast<size_t>(row)] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    return out;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    auto v = transform4(p);
    // Poses and views leave w at 1; a w too near 0 to divide by leaves the coordinates undivided.
    float w = std::fabs(v[3]) > 1e-12f ? v[3] : 1.0f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

Mat4 Mat4::translation(const Vec3& t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::rotation(const Quat& quat) {
    // The formula below holds only at unit length; otherwise the matrix would scale as well as
    // turn.
    Quat q = quat.normalized();
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::scale(const Vec3& s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::pose(const Vec3& position, const Quat& rot, const Vec3& s) {
    // For example, (1, 0, 0) with scale 2, a yaw of 90 and position (5, 0, 0) goes to (2, 0, 0),
    // then (0, 0, -2), then (5, 0, -2).
    return translation(position) * rotation(rot) * scale(s);
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    Mat4 r;
    // The cotangent of half the angle: a 90 degree view gives 1.
    float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Together with the next entry this sends z = -nearPlane to -1 and z = -farPlane to 1 after
    // the divide.
    r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    // Makes w equal to -z, the distance ahead of the eye, so the divide shrinks far things; the
    // identity's 1 in the corner must then be cleared.
    r.at(3, 2) = -1;
    r.at(3, 3) = 0;
    return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 r;
    // Each range is scaled to a width of 2 and then centred: with left 0 and right 800, x = 0
    // lands on -1 and x = 800 on 1. The two bounds of a pair must differ.
    r.at(0, 0) = 2 / (right - left);
    r.at(1, 1) = 2 / (top - bottom);
    r.at(2, 2) = -2 / (farPlane - nearPlane);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Mat4 Mat4::view(const Vec3& eye, const Quat& rot) {
    Mat4 mirrorZ = scale({1, 1, -1});
    // Undoes the eye's pose in reverse order: move the eye to the origin, turn back, then mirror.
    return mirrorZ * rotation(rot.inverse()) * translation(-eye);
}

Frustum::Frustum(const Mat4& vp) {
    // Gribb and Hartmann: each plane is a sum or difference of the matrix's rows.
    auto row = [&](int r) {
        return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)};
    };
    auto w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        auto a = row(axis);
        for (int side = 0; side < 2; ++side) {
            auto& p = planes_[static_cast<size_t>(axis * 2 + side)];
            // A visible point satisfies -w <= a <= w on each axis, which gives the two planes w +
            // a >= 0 and w - a >= 0.
            for (size_t i = 0; i < 4; ++i) p[i] = side == 0 ? w[i] + a[i] : w[i] - a[i];
            // Dividing by the normal's length turns the plane's value into a true distance,
            // comparable with a sphere's radius.
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len > 1e-12f)
                for (float& v : p) v /= len;
        }
    }
}

bool Frustum::containsSphere(const Vec3& c, float radius) const {
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    // A sphere just beyond a corner can pass all the tests, so true means it may be visible.
    return true;
}

}  // namespace engine
