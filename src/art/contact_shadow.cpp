#include "art/contact_shadow.h"

#include <cmath>

namespace art {

using engine::Vec3;

namespace {
constexpr float kTau = 6.28318530718f;
constexpr int kRim = 16;

// A point of a superellipse: an oval for `power` 2, squarer as it grows.
float bend(float c, float power) {
    return std::copysign(std::pow(std::fabs(c), 2.0f / power), c);
}
}  // namespace

void appendContactShadow(ShadowMesh& mesh, const ContactShadow& s) {
    Vec3 along{s.forward.x, 0, s.forward.z};
    along = along.length() > 1e-4f ? along.normalized() : Vec3{0, 0, 1};
    const Vec3 across{along.z, 0, -along.x};
    const Vec3 centre = s.centre + Vec3{0, kShadowLift, 0};
    const float power = s.boxy ? 5.0f : 2.0f;
    auto& v = mesh.vertices;
    const uint32_t first = static_cast<uint32_t>(mesh.vertexCount());
    auto put = [&](const Vec3& p, float dark) { v.insert(v.end(), {p.x, p.y, p.z, dark}); };
    put(centre, s.darkness);
    // Two rings: round the footprint, as dark as its middle, and the rim a soft margin further out,
    // where it has faded to nothing.
    for (float grow : {0.0f, s.soft})
        for (int i = 0; i < kRim; ++i) {
            float a = kTau * static_cast<float>(i) / kRim;
            float x = bend(std::cos(a), power) * (s.halfWidth + grow);
            float z = bend(std::sin(a), power) * (s.halfLength + grow);
            put(centre + across * x + along * z, grow > 0 ? 0.0f : s.darkness);
        }
    auto& ix = mesh.indices;
    for (uint32_t i = 0; i < kRim; ++i) {
        uint32_t j = (i + 1) % kRim;
        uint32_t in0 = first + 1 + i, in1 = first + 1 + j, out0 = in0 + kRim, out1 = in1 + kRim;
        ix.insert(ix.end(), {first, in0, in1, in0, out0, out1, in0, out1, in1});
    }
}

}  // namespace art
