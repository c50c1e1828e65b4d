#include "app/window/shape_mesh.h"

#include <algorithm>
#include <cmath>

namespace app::window {

namespace {

using engine::ShapeKind;
using engine::Vec3;

constexpr float kPi = 3.14159265358979f;

class Builder {
  public:
    explicit Builder(MeshDetail detail)
        : segments(detail == MeshDetail::Near ? 24 : 12), rings(detail == MeshDetail::Near ? 16 : 6) {}
    MeshData mesh;
    const int segments;  // around the vertical axis
    const int rings;     // from pole to pole of a sphere

    uint32_t vertex(const Vec3& p, const Vec3& n) {
        Vec3 u = n.normalized();
        mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z, u.x, u.y, u.z});
        return static_cast<uint32_t>(mesh.vertexCount() - 1);
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // A quad a-b-c-d, counter-clockwise seen from where its normal points.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
};

void box(Builder& b) {
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes across the face, chosen so that u x v points along n.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        Vec3 v = n.cross(u);
        Vec3 c = n * 0.5f;
        uint32_t i0 = b.vertex(c - u * 0.5f - v * 0.5f, n);
        uint32_t i1 = b.vertex(c - u * 0.5f + v * 0.5f, n);
        uint32_t i2 = b.vertex(c + u * 0.5f + v * 0.5f, n);
        uint32_t i3 = b.vertex(c + u * 0.5f - v * 0.5f, n);
        // Corners run -u-v, -u+v, +u+v, +u-v: counter-clockwise about u x v = n.
        b.quad(i0, i3, i2, i1);
    }
}

void disc(Builder& b, float y, bool up, float radius) {
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    uint32_t centre = b.vertex({0, y, 0}, n);
    uint32_t first = 0;
    for (int s = 0; s <= b.segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(b.segments);
        uint32_t i = b.vertex({radius * std::cos(a), y, radius * std::sin(a)}, n);
        if (s == 0) {
            first = i;
            continue;
        }
        // Angle grows from +X towards +Z, which is clockwise seen from above.
        if (up)
            b.triangle(centre, i, i - 1);
        else
            b.triangle(centre, i - 1, i);
    }
    (void)first;
}

// A tube from y0 to y1 whose outline at each height is given by ring(t):
// (radius, y, normal's vertical part) for t from 0 (bottom) to 1 (top).
template <class Ring>
void lathe(Builder& b, int rings, Ring ring) {
    uint32_t start = static_cast<uint32_t>(b.mesh.vertexCount());
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings);
        auto [radius, y, ny, nr] = ring(t);
        for (int s = 0; s <= b.segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(b.segments);
            float c = std::cos(a), sn = std::sin(a);
            b.vertex({radius * c, y, radius * sn}, {nr * c, ny, nr * sn});
        }
    }
    const uint32_t row = static_cast<uint32_t>(b.segments) + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < b.segments; ++s) {
            uint32_t a = start + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            // a (low ring) and a + row (high ring); angle grows clockwise seen from above.
            b.quad(a, a + row, a + row + 1, a + 1);
        }
}

struct RingPoint {
    float radius, y, normalY, normalRadial;
};

void cylinder(Builder& b) {
    lathe(b, 1, [](float t) { return RingPoint{0.5f, t - 0.5f, 0, 1}; });
    disc(b, 0.5f, true, 0.5f);
    disc(b, -0.5f, false, 0.5f);
}

void sphere(Builder& b) {
    lathe(b, b.rings, [](float t) {
        float phi = kPi * (t - 0.5f);  // -90° at the bottom to 90° at the top
        return RingPoint{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::sin(phi), std::cos(phi)};
    });
}

void capsule(Builder& b, float heightOverWidth) {
    // In the unit box the ends are flattened by the width-to-height ratio so
    // that they come out round once the shape's size stretches the box.
    float ry = 0.5f / std::max(1.0f, heightOverWidth);
    const int capRings = std::max(2, b.rings / 2);
    auto cap = [&](float t, bool top) {
        float phi = (kPi / 2) * t;  // 0 at the rim, 90° at the pole
        float cy = top ? 0.5f - ry : -0.5f + ry;
        float sy = top ? 1.0f : -1.0f;
        // The surface's gradient in the flattened box, so lighting stays right once stretched.
        float ny = sy * std::sin(phi) / ry, nr = std::cos(phi) / 0.5f;
        float len = std::sqrt(ny * ny + nr * nr);
        return RingPoint{0.5f * std::cos(phi), cy + sy * ry * std::sin(phi), ny / len, nr / len};
    };
    lathe(b, capRings, [&](float t) { return cap(1 - t, false); });
    lathe(b, 1, [&](float t) { return RingPoint{0.5f, (-0.5f + ry) + t * (1 - 2 * ry), 0, 1}; });
    lathe(b, capRings, [&](float t) { return cap(t, true); });
}

void plane(Builder& b) {
    Vec3 n{0, 1, 0};
    uint32_t a = b.vertex({-0.5f, 0, -0.5f}, n);
    uint32_t c = b.vertex({0.5f, 0, -0.5f}, n);
    uint32_t d = b.vertex({0.5f, 0, 0.5f}, n);
    uint32_t e = b.vertex({-0.5f, 0, 0.5f}, n);
    // (+X) x (+Z) points down, so up-facing runs from +Z towards +X.
    b.quad(a, e, d, c);
}

}  // namespace

MeshData buildShapeMesh(ShapeKind kind, float heightOverWidth, MeshDetail detail) {
    Builder b(detail);
    switch (kind) {
        case ShapeKind::Box:
            box(b);
            break;
        case ShapeKind::Cylinder:
            cylinder(b);
            break;
        case ShapeKind::Sphere:
            sphere(b);
            break;
        case ShapeKind::Capsule:
            capsule(b, heightOverWidth);
            break;
        case ShapeKind::Plane:
        case ShapeKind::RoadStrip:
            plane(b);
            break;
        case ShapeKind::None:
            break;
    }
    return std::move(b.mesh);
}

}  // namespace app::window
