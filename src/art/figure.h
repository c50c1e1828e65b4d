#pragma once

#include "art/mesh.h"

namespace art {

// A person's clothes and build.
struct Outfit {
    engine::Color top{0.2f, 0.4f, 0.7f, 1};
    engine::Color trousers{0.15f, 0.15f, 0.2f, 1};
    engine::Color skin{0.88f, 0.7f, 0.55f, 1};
    engine::Color hair{0.2f, 0.13f, 0.08f, 1};
    float height = 1.75f;
};

// How a figure stands this frame: `walk` 0 standing … 1 striding, `phase` the
// walk cycle's position in steps (one stride per unit), `sway` seconds for the
// idle breathing and weight shift.
struct Stance {
    float walk = 0;
    float phase = 0;
    float sway = 0;
};

// The joints of a person, head to feet, as angles in degrees about X (forward
// swing positive) for the limbs and a small lean for the body.
struct Skeleton {
    float hipLeft = 0, hipRight = 0, kneeLeft = 0, kneeRight = 0;
    float shoulderLeft = 0, shoulderRight = 0, elbowLeft = 0, elbowRight = 0;
    float torsoLean = 0, torsoTwist = 0, bob = 0, sideShift = 0;
};

Skeleton poseFor(const Stance& stance);

// Appends the posed figure, feet on `feet`, facing along `rotation`'s +Z.
void appendFigure(MeshBuilder& into, const Outfit& outfit, const Skeleton& pose, const engine::Vec3& feet,
                  const engine::Quat& rotation);

// A stride is this many metres long at a figure's full height.
inline constexpr float kStrideMetres = 1.3f;

}  // namespace art
