/*
 * Turns a point in the walk cycle into joint angles, then hangs a person made of simple solids on
 * those joints. poseFor mixes a stride with an idle sway by how much the figure walks;
 * appendFigure takes the result and works down each limb from parent joint to child, setting the
 * builder's frame before each part. Nothing is kept between calls, so a pose depends on its stance
 * alone.
 */
#include "art/figure.h"

#include <cmath>

namespace art {

using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kTau = 6.28318530718f;
}

// Both sides swing on one sine with opposite signs, and the arms go against the legs. `w` scales
// the stride and `1 - w` the idle, so the two fade into each other. At phase 0.25 and walk 1, `a`
// is 1: the hips stand at 28 and -28, the shoulders at -24 and 24.
Skeleton poseFor(const Stance& s) {
    Skeleton k;
    float a = std::sin(s.phase * kTau);
    float w = std::clamp(s.walk, 0.0f, 1.0f);
    k.hipLeft = 28 * a * w;
    k.hipRight = -28 * a * w;
    // The knee bends on the leg swinging forward.
    k.kneeLeft = -(10 + 35 * std::max(0.0f, std::sin(s.phase * kTau + 1.2f))) * w;
    // The added 1.2 radians make a knee bend most before its hip is furthest forward. At full walk
    // it stays between -10 and -45.
    k.kneeRight = -(10 + 35 * std::max(0.0f, -std::sin(s.phase * kTau + 1.2f))) * w;
    k.shoulderLeft = -24 * a * w;
    k.shoulderRight = 24 * a * w;
    k.elbowLeft = (15 + 10 * std::max(0.0f, -a)) * w;
    k.elbowRight = (15 + 10 * std::max(0.0f, a)) * w;
    // Highest as the legs pass each other, zero when they are furthest apart.
    k.bob = 0.035f * std::fabs(std::cos(s.phase * kTau)) * w;
    k.torsoTwist = 6 * a * w;
    k.torsoLean = 4 * w;
    // Standing still, a person breathes and shifts weight from foot to foot.
    float idle = 1 - w;
    k.sideShift = 0.025f * std::sin(s.sway * 0.9f) * idle;
    k.torsoLean += 1.5f * std::sin(s.sway * 1.7f) * idle;
    k.shoulderLeft += 3 * std::sin(s.sway * 1.3f) * idle;
    k.shoulderRight += 3 * std::sin(s.sway * 1.1f + 1) * idle;
    k.elbowLeft += 8 * idle;
    k.elbowRight += 8 * idle;
    return k;
}

void appendFigure(MeshBuilder& m, const Outfit& o, const Skeleton& k, const Vec3& feet,
                  const Quat& rotation) {
    // The measures below are for a height of 1.75. Joints stay in those units until `frame` scales
    // them, while sizes are scaled by hand, since the builder's frame carries no scale.
    const float u = o.height / 1.75f;
    auto frame = [&](const Vec3& local, const Quat& turn) {
        m.setFrame(feet + rotation * (local * u), rotation * turn);
    };
    // Negated so that a positive angle swings a hanging limb towards +Z.
    auto about = [](float degrees) { return Quat::axisAngle({1, 0, 0}, -degrees); };
    // 0.95 is the 0.45 of the thigh plus 0.5 from knee to sole, so straight legs without bob end
    // at `feet`.
    const Vec3 hips{k.sideShift, 0.95f + k.bob, 0};
    const Quat torso = Quat::axisAngle({0, 1, 0}, k.torsoTwist) * about(k.torsoLean);

    // Legs: a thigh from the hip, a shin and shoe from the knee.
    for (int side : {-1, 1}) {
        float hip = side < 0 ? k.hipLeft : k.hipRight;
        float knee = side < 0 ? k.kneeLeft : k.kneeRight;
        Vec3 hipJoint = hips + Vec3{0.1f * static_cast<float>(side), 0, 0};
        Quat thigh = about(hip);
        frame(hipJoint, thigh);
        m.setColor(o.trousers);
        m.box(Vec3{-0.075f, -0.45f, -0.08f} * u, Vec3{0.075f, 0.02f, 0.08f} * u, 0.03f * u);
        Vec3 kneeJoint = hipJoint + thigh * Vec3{0, -0.45f, 0};
        // The knee's angle is relative to the thigh, so the thigh's turn comes first.
        Quat shin = thigh * about(knee);
        frame(kneeJoint, shin);
        m.box(Vec3{-0.065f, -0.44f, -0.07f} * u, Vec3{0.065f, 0.0f, 0.07f} * u);
        m.setColor({0.1f, 0.08f, 0.07f, 1});
        m.box(Vec3{-0.07f, -0.5f, -0.08f} * u, Vec3{0.07f, -0.43f, 0.16f} * u);
    }
    // Body and head.
    frame(hips, torso);
    m.setColor(o.top);
    m.box(Vec3{-0.19f, -0.05f, -0.11f} * u, Vec3{0.19f, 0.55f, 0.11f} * u, 0.06f * u);
    m.setColor(o.skin);
    m.cylinderY(Vec3{0, 0.55f, 0} * u, 0.05f * u, 0.05f * u, 0.07f * u, 6);
    m.sphere(Vec3{0, 0.72f, 0} * u, Vec3{0.1f, 0.12f, 0.11f} * u, 3);
    m.setColor(o.hair);
    m.sphere(Vec3{0, 0.77f, -0.015f} * u, Vec3{0.105f, 0.085f, 0.11f} * u, 3);
    // Arms hang from the shoulders and swing against the legs.
    for (int side : {-1, 1}) {
        float shoulder = side < 0 ? k.shoulderLeft : k.shoulderRight;
        float elbow = side < 0 ? k.elbowLeft : k.elbowRight;
        Vec3 shoulderJoint = hips + torso * Vec3{0.235f * static_cast<float>(side), 0.5f, 0};
        // Built on the torso's turn, so the arms follow its lean and twist; the legs take only the
        // hips' position.
        Quat upper = torso * about(shoulder);
        frame(shoulderJoint, upper);
        m.setColor(o.top);
        m.box(Vec3{-0.05f, -0.3f, -0.055f} * u, Vec3{0.05f, 0.03f, 0.055f} * u, 0.02f * u);
        Vec3 elbowJoint = shoulderJoint + upper * Vec3{0, -0.3f, 0};
        Quat fore = upper * about(elbow);
        frame(elbowJoint, fore);
        m.box(Vec3{-0.045f, -0.26f, -0.05f} * u, Vec3{0.045f, 0.0f, 0.05f} * u);
        m.setColor(o.skin);
        m.box(Vec3{-0.04f, -0.35f, -0.045f} * u, Vec3{0.04f, -0.26f, 0.045f} * u);
    }
    // Otherwise the caller's next solid would be placed in the last forearm's frame. The colour is
    // left at skin.
    m.setFrame({}, {});
}

}  // namespace art
