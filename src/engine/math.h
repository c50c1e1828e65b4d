/*
 * Small value types for vectors, rotations and colours, with the short arithmetic inline. Their
 * defaults are usable as they stand: zero vectors, the identity rotation and opaque white. Angles
 * are passed and returned in degrees, and the two constants convert at the trigonometric calls.
 * The blends clamp t to 0..1, so they do not run past either end.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    // Compares components exactly, so results reached by different arithmetic may differ in the
    // last bit.
    friend bool operator==(const Vec3&, const Vec3&) = default;

    float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const {
        float l = length();
        // A vector too short to have a reliable direction becomes zero instead of being divided by
        // almost nothing; lookRotation tests for that result.
        return l > 1e-6f ? *this / l : Vec3{};
    }
    static float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
    static Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
        return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
    }
};

// Rotation as a unit quaternion. Euler angles are in degrees and applied in
// the order Z, then X, then Y, the usual convention for a Y-up game world.
struct Quat {
    // The vector part holds the axis times the sine of half the angle, w the cosine, so the
    // default is no turn at all.
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    static Quat axisAngle(const Vec3& axis, float degrees);
    static Quat euler(const Vec3& degrees);
    static Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});
    static Quat slerp(const Quat& a, const Quat& b, float t);

    // The right factor acts first: (a * b) * v equals a * (b * v).
    Quat operator*(const Quat& o) const;
    Vec3 operator*(const Vec3& v) const;
    Vec3 eulerAngles() const;  // degrees, each in [0, 360)
    // This is the conjugate, which equals the inverse only at unit length; normalise first if the
    // length may have drifted.
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    friend bool operator==(const Quat&, const Quat&) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;

    static Color lerp(const Color& a, const Color& b, float t);
    // "#RRGGBB" or "#RRGGBBAA"; returns false and leaves out unchanged on a malformed text.
    static bool parseHex(std::string_view text, Color& out);
    std::string toHex() const;
};

inline float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
inline float moveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target once it is within a step, so callers can test for arrival with
    // ==. With a step of 3, 0 moves to 3 on the way to 10, and 9 moves to 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
