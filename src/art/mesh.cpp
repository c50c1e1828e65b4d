/*
 * Turns simple solids into one list of vertices and triangle indices. Each solid works out its
 * corners in local space and sends them through vertex(), which applies the current frame and
 * colour, widens the bounds and returns the index that the triangles refer to. Frame and colour
 * stay in force until they are set again, so they must be set before the solid they are meant for.
 * build() hands over the mesh and leaves the builder ready for another.
 */
#include "art/mesh.h"

#include <algorithm>
#include <cmath>

namespace art {

using engine::Vec3;

namespace {
constexpr float kTau = 6.28318530718f;
}

// Replaces the earlier frame rather than adding to it, and leaves vertices already written where
// they are.
void MeshBuilder::setFrame(const Vec3& offset, const engine::Quat& rotation) {
    offset_ = offset;
    rotation_ = rotation;
}

// The glow falls back to None when it is not given, so a plain colour change also ends a lamp.
// Alpha is not written to the vertices.
void MeshBuilder::setColor(const engine::Color& color, Glow glow) {
    color_ = color;
    glow_ = glow;
}

// The ten floats must keep the order and number that Mesh::kFloatsPerVertex stands for, or
// vertexCount() and every index after it go wrong.
uint32_t MeshBuilder::vertex(const Vec3& local, const Vec3& normal) {
    Vec3 p = offset_ + rotation_ * local;
    Vec3 n = (rotation_ * normal).normalized();
    auto& v = mesh_.vertices;
    v.insert(v.end(),
             {p.x, p.y, p.z, n.x, n.y, n.z, color_.r, color_.g, color_.b, static_cast<float>(glow_)});
    // The first point sets both bounds; starting from the default values could stretch the box of
    // a mesh that lies wholly to one side of them.
    if (!any_) {
        mesh_.boundsMin = mesh_.boundsMax = p;
        any_ = true;
    }
    mesh_.boundsMin = {std::min(mesh_.boundsMin.x, p.x), std::min(mesh_.boundsMin.y, p.y),
                       std::min(mesh_.boundsMin.z, p.z)};
    mesh_.boundsMax = {std::max(mesh_.boundsMax.x, p.x), std::max(mesh_.boundsMax.y, p.y),
                       std::max(mesh_.boundsMax.z, p.z)};
    return static_cast<uint32_t>(mesh_.vertexCount() - 1);
}

// A fan from the first corner, so the ring must be convex and not empty. Eight corners give six
// triangles; fewer than three give none. Each call writes its own vertices, which keeps the edges
// between faces hard.
void MeshBuilder::polygon(const std::vector<Vec3>& ring, const Vec3& normal) {
    uint32_t first = vertex(ring[0], normal);
    for (size_t i = 1; i < ring.size(); ++i) vertex(ring[i], normal);
    for (uint32_t i = 1; i + 1 < ring.size(); ++i)
        mesh_.indices.insert(mesh_.indices.end(), {first, first + i, first + i + 1});
}

// The normal comes from the first three corners by the right-hand rule, so they must not lie in
// one line, and the fourth should lie in their plane.
void MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    Vec3 n = (b - a).cross(c - a).normalized();
    polygon({a, b, c, d}, n);
}

void MeshBuilder::box(const Vec3& corner, const Vec3& opposite, float bevel) {
    const Vec3 lo{std::min(corner.x, opposite.x), std::min(corner.y, opposite.y),
                  std::min(corner.z, opposite.z)};
    const Vec3 hi{std::max(corner.x, opposite.x), std::max(corner.y, opposite.y),
                  std::max(corner.z, opposite.z)};
    // At most 0.45 of the shorter side, so that two cuts never meet: a bevel of 0.12 on a box 0.2
    // wide becomes 0.09 and leaves 0.02 flat. A box with no width or height gets no bevel.
    float b = std::clamp(bevel, 0.0f, 0.45f * std::min(hi.x - lo.x, hi.y - lo.y));
    // The cross-section in X and Y (an octagon when bevelled), swept along Z.
    std::vector<Vec3> section;
    if (b > 0) {
        section = {{lo.x + b, lo.y, 0}, {hi.x - b, lo.y, 0}, {hi.x, lo.y + b, 0}, {hi.x, hi.y - b, 0},
                   {hi.x - b, hi.y, 0}, {lo.x + b, hi.y, 0}, {lo.x, hi.y - b, 0}, {lo.x, lo.y + b, 0}};
    } else {
        section = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
    }
    size_t n = section.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = section[i];
        const Vec3& q = section[(i + 1) % n];
        Vec3 edge = q - p;
        Vec3 normal = Vec3{edge.y, -edge.x, 0}.normalized();
        // Seen from outside (along the normal) the quad runs counter-clockwise.
        quad({p.x, p.y, lo.z}, {p.x, p.y, hi.z}, {q.x, q.y, hi.z}, {q.x, q.y, lo.z});
        (void)normal;
    }
    std::vector<Vec3> front, back;
    for (size_t i = 0; i < n; ++i) {
        front.push_back({section[i].x, section[i].y, hi.z});
        // Taken in reverse, because the far end is seen from the other side.
        back.push_back({section[n - 1 - i].x, section[n - 1 - i].y, lo.z});
    }
    polygon(front, {0, 0, 1});
    polygon(back, {0, 0, -1});
}

// Neighbouring sides repeat their shared corners but give them the same radial normal, so the wall
// shades as round while the caps stay flat.
void MeshBuilder::cylinderX(const Vec3& c, float r, float width, int sides, bool capped) {
    float h = width / 2;
    for (int i = 0; i < sides; ++i) {
        float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
        Vec3 n0{0, std::cos(a0), std::sin(a0)}, n1{0, std::cos(a1), std::sin(a1)};
        uint32_t s = vertex(c + Vec3{-h, n0.y * r, n0.z * r}, n0);
        vertex(c + Vec3{h, n0.y * r, n0.z * r}, n0);
        vertex(c + Vec3{h, n1.y * r, n1.z * r}, n1);
        vertex(c + Vec3{-h, n1.y * r, n1.z * r}, n1);
        mesh_.indices.insert(mesh_.indices.end(), {s, s + 2, s + 1, s, s + 3, s + 2});
    }
    if (!capped) return;
    std::vector<Vec3> right, left;
    for (int i = 0; i < sides; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
        right.push_back(c + Vec3{h, std::cos(a) * r, std::sin(a) * r});
        float b = -a;
        left.push_back(c + Vec3{-h, std::cos(b) * r, std::sin(b) * r});
    }
    polygon(right, {1, 0, 0});
    polygon(left, {-1, 0, 0});
}

void MeshBuilder::cylinderY(const Vec3& base, float r, float top, float height, int sides) {
    // Tilts the normals to match the taper: from radius 0.5 to 0 over a height of 1 it is 0.5, and
    // it turns negative when the top is wider. The floor on the height avoids dividing by zero.
    float slope = (r - top) / std::max(height, 1e-4f);
    for (int i = 0; i < sides; ++i) {
        float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
        Vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        Vec3 n0 = Vec3{d0.x, slope, d0.z}.normalized(), n1 = Vec3{d1.x, slope, d1.z}.normalized();
        uint32_t s = vertex(base + d0 * r, n0);
        vertex(base + d1 * r, n1);
        vertex(base + d1 * top + Vec3{0, height, 0}, n1);
        vertex(base + d0 * top + Vec3{0, height, 0}, n0);
        mesh_.indices.insert(mesh_.indices.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
    }
    std::vector<Vec3> cap, bottom;
    for (int i = 0; i < sides; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
        cap.push_back(base + Vec3{std::sin(a) * top, height, std::cos(a) * top});
        bottom.push_back(base + Vec3{std::sin(-a) * r, 0, std::cos(-a) * r});
    }
    // With a top radius of 0 the cap's corners would all fall on one point.
    if (top > 0) polygon(cap, {0, 1, 0});
    polygon(bottom, {0, -1, 0});
}

// Rows run from the +Y pole to the -Y pole, and each ends with a copy of its first vertex, so `at`
// needs no wrap-around. Three rings give 4 rows of 7, so 28 vertices.
void MeshBuilder::sphere(const Vec3& c, const Vec3& radii, int rings) {
    int sides = rings * 2;
    uint32_t start = static_cast<uint32_t>(mesh_.vertexCount());
    for (int i = 0; i <= rings; ++i) {
        float lat = kTau / 2 * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= sides; ++j) {
            float lon = kTau * static_cast<float>(j) / static_cast<float>(sides);
            Vec3 d{std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
            // Dividing by the radii gives the true normal of a stretched sphere; the direction `d`
            // alone would suit only equal radii. No radius may be zero.
            Vec3 n = Vec3{d.x / radii.x, d.y / radii.y, d.z / radii.z}.normalized();
            vertex(c + Vec3{d.x * radii.x, d.y * radii.y, d.z * radii.z}, n);
        }
    }
    auto at = [&](int i, int j) { return start + static_cast<uint32_t>(i * (sides + 1) + j); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j)
            mesh_.indices.insert(mesh_.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j),
                                                       at(i + 1, j + 1), at(i, j + 1)});
}

Mesh MeshBuilder::build() {
    Mesh out = std::move(mesh_);
    mesh_ = Mesh{};
    // Makes the next mesh start its bounds afresh. The frame and colour carry over.
    any_ = false;
    return out;
}

}  // namespace art
