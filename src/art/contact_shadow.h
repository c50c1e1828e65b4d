#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace art {

// A soft dark patch on the ground under something that stands on it, for where the sun casts no
// shadows: darkest in the middle, fading to nothing at its edge.
struct ContactShadow {
    engine::Vec3 centre;                        // on the ground
    engine::Vec3 forward{0, 0, 1};              // along its length, flat on the ground
    float halfWidth = 0.5f, halfLength = 0.5f;  // the footprint, dark all over
    float soft = 0.4f;                          // how far past the footprint it fades out
    float darkness = 1;                         // 0 … 1, over the footprint
    bool boxy = false;                          // a rounded oblong (vehicles, shelters) rather than an oval
};

// Every contact shadow of a frame in one mesh, in world space: a vertex is a position and how dark it is.
struct ShadowMesh {
    static constexpr int kFloatsPerVertex = 4;  // x y z darkness
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    size_t vertexCount() const { return vertices.size() / kFloatsPerVertex; }
    bool empty() const { return indices.empty(); }
};

// How far over the ground a shadow lies: above road paint, below anything that stands on it.
inline constexpr float kShadowLift = 0.045f;

void appendContactShadow(ShadowMesh& mesh, const ContactShadow& shadow);

}  // namespace art
