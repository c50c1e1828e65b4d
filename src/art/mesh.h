#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace art {

// Lamps of a vehicle that light by themselves: a vertex of a lamp carries its
// group, and the renderer brightens each group by how lit it is this frame.
enum class Glow : uint8_t {
    None,
    Head,
    Tail,
    Brake,
    IndicatorLeft,
    IndicatorRight,
    Window,
    Lamp,
    Sign,
    Count
};
inline constexpr int kGlowGroups = static_cast<int>(Glow::Count);

// Triangles with their normals and colours, in the model's own metres.
struct Mesh {
    // position x y z, normal x y z, colour r g b, glow group
    static constexpr int kFloatsPerVertex = 10;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    size_t vertexCount() const { return vertices.size() / kFloatsPerVertex; }
    engine::Vec3 boundsMin{}, boundsMax{};
};

// Builds a mesh out of simple solids, each placed by the builder's current
// frame (a rotation and an offset), wound counter-clockwise seen from outside.
class MeshBuilder {
  public:
    void setFrame(const engine::Vec3& offset, const engine::Quat& rotation = {});
    void setColor(const engine::Color& color, Glow glow = Glow::None);

    // A box between two opposite corners, given in either order (a part mirrored to
    // the other side names its inner and outer edge alike); `bevel` cuts its four
    // edges along Z (for a bus's long body).
    void box(const engine::Vec3& corner, const engine::Vec3& opposite, float bevel = 0);
    // A cylinder along the frame's X axis.
    void cylinderX(const engine::Vec3& centre, float radius, float width, int sides, bool capped = true);
    // A cylinder along Y, from `base` up by `height`, narrowing to `topRadius`.
    void cylinderY(const engine::Vec3& base, float radius, float topRadius, float height, int sides);
    void sphere(const engine::Vec3& centre, const engine::Vec3& radii, int rings);
    // A flat quad facing `normal` (corners counter-clockwise seen from that side).
    void quad(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c, const engine::Vec3& d);

    Mesh build();
    size_t vertexCount() const { return mesh_.vertexCount(); }

  private:
    uint32_t vertex(const engine::Vec3& p, const engine::Vec3& n);
    void polygon(const std::vector<engine::Vec3>& ring, const engine::Vec3& normal);
    Mesh mesh_;
    engine::Vec3 offset_{};
    engine::Quat rotation_{};
    engine::Color color_{};
    Glow glow_ = Glow::None;
    bool any_ = false;
};

}  // namespace art
