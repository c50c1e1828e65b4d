/*
 * Builds roadside and decorative models out of the mesh builder's boxes and tapered cylinders.
 * Each function uses its own builder, works outwards from the middle of the given size, with the
 * lowest part at minus half the height, and returns the finished mesh. Parts meant for both sides
 * are made in a loop over -1 and 1, which relies on box() taking its corners in either order. Many
 * details are fixed in metres while the main masses scale, so sizes far from the real thing
 * distort the shape.
 */
#include "art/props.h"

#include <algorithm>

namespace art {

using engine::Color;
using engine::Vec3;

// The foot is square and follows the wider of the two sides. For a size of 0.4 by 0.75 by 0.4 the
// foot is 0.05 high, the cone above it 0.7, narrowing from a radius of 0.156 to 0.028.
Mesh buildTrafficCone(const Vec3& size) {
    MeshBuilder m;
    const float hy = size.y / 2, foot = std::max(size.x, size.z) / 2;
    const float footHigh = std::min(0.05f, size.y * 0.08f), base = foot * 0.78f, tip = foot * 0.14f;
    m.setColor({0.1f, 0.1f, 0.1f, 1});
    m.box({-foot, -hy, -foot}, {foot, -hy + footHigh, foot}, 0.01f);
    // The cone in three pieces, so that its bands stand at fixed heights up it.
    const float coneHigh = size.y - footHigh;
    // A straight line from base to tip, so pieces that meet at a cut share one radius there and
    // the cone's side has no steps.
    auto radiusAt = [&](float share) { return base + (tip - base) * share; };
    const Color orange{0.95f, 0.4f, 0.05f, 1}, white{0.95f, 0.95f, 0.92f, 1};
    const float cuts[] = {0, 0.38f, 0.5f, 0.64f, 0.74f, 1};
    // Odd pieces are white. With a cone 0.7 high, the lower band runs from 0.266 to 0.35 above the
    // foot.
    for (int k = 0; k + 1 < static_cast<int>(std::size(cuts)); ++k) {
        m.setColor(k % 2 == 1 ? white : orange);
        const float y = -hy + footHigh + coneHigh * cuts[k];
        m.cylinderY({0, y, 0}, radiusAt(cuts[k]), radiusAt(cuts[k + 1]), coneHigh * (cuts[k + 1] - cuts[k]),
                    12);
    }
    return m.build();
}

// The seed picks the coat by its remainder by 3 and the place of the rear patch by being odd or
// even, so seeds 1 and 4 share a coat but not its pattern. The same size and seed give the same
// cow.
Mesh buildCow(const Vec3& size, int seed) {
    MeshBuilder m;
    const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
    struct Coat {
        Color hide, patch;
        bool patched;
    };
    // The plain coat repeats its hide as `patch`, because the ears and the tail's tip use that
    // colour whether or not the coat is patched.
    const Coat coats[] = {{{0.93f, 0.92f, 0.88f, 1}, {0.08f, 0.08f, 0.08f, 1}, true},
                          {{0.45f, 0.27f, 0.15f, 1}, {0.9f, 0.88f, 0.82f, 1}, true},
                          {{0.74f, 0.6f, 0.4f, 1}, {0.74f, 0.6f, 0.4f, 1}, false}};
    // The cast to an unsigned type keeps the index inside the array even for a negative seed.
    const Coat& coat = coats[static_cast<size_t>(seed) % std::size(coats)];
    // Legs a little over a third of the height; the body over them, shorter than the box to leave the
    // head room ahead of it.
    const float legTop = -hy + size.y * 0.4f, backTop = hy - size.y * 0.12f;
    const float bodyFront = hz - size.z * 0.22f, bodyBack = -hz + size.z * 0.04f;
    const float bodyHalf = hx * 0.82f;
    m.setColor(coat.hide);
    m.box({-bodyHalf, legTop, bodyBack}, {bodyHalf, backTop, bodyFront}, 0.12f);
    if (coat.patched) {
        // Patches on each flank, standing just proud of the hide.
        m.setColor(coat.patch);
        for (float side : {-1.0f, 1.0f}) {
            // The outer face stands 0.005 off the flank, since two faces in one plane would
            // flicker; the inner one is sunk into the body.
            const float x0 = side * (bodyHalf + 0.005f), x1 = side * (bodyHalf - 0.02f);
            const float z0 = bodyBack + (bodyFront - bodyBack) * (seed % 2 ? 0.2f : 0.45f);
            m.box({x0, legTop + 0.12f, z0}, {x1, backTop - 0.08f, z0 + 0.4f});
            m.box({x0, legTop + 0.3f, bodyFront - 0.45f}, {x1, backTop - 0.04f, bodyFront - 0.2f});
        }
    }
    // Four legs with dark hooves.
    const float leg = std::min(0.09f, hx * 0.2f);
    for (float z : {bodyFront - 0.2f, bodyBack + 0.2f})
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (bodyHalf - leg - 0.04f);
            m.setColor(coat.hide);
            // The top goes 0.05 above the belly line to meet the body.
            m.box({x - leg, -hy + 0.08f, z - leg}, {x + leg, legTop + 0.05f, z + leg});
            m.setColor({0.12f, 0.1f, 0.08f, 1});
            m.box({x - leg - 0.005f, -hy, z - leg - 0.005f},
                  {x + leg + 0.005f, -hy + 0.08f, z + leg + 0.005f});
        }
    m.setColor({0.92f, 0.7f, 0.68f, 1});
    m.box({-0.12f, legTop - 0.12f, bodyBack + 0.35f}, {0.12f, legTop + 0.02f, bodyBack + 0.6f}, 0.03f);
    // The neck and the head, lower than the back, held forwards; a pale muzzle, ears and horns.
    m.setColor(coat.hide);
    // Neck, head and muzzle overlap along Z, and the muzzle ends exactly at the front of the box.
    // The head's length is 0.22 of the cow's less 0.15: 0.378 for a length of 2.4, and nothing at
    // about 0.68.
    const float headLow = backTop - size.y * 0.35f, headHigh = backTop - size.y * 0.05f;
    m.box({-hx * 0.42f, headLow + 0.1f, bodyFront - 0.2f}, {hx * 0.42f, backTop - 0.05f, bodyFront + 0.12f},
          0.06f);
    m.box({-hx * 0.36f, headLow, bodyFront + 0.05f}, {hx * 0.36f, headHigh, hz - 0.1f}, 0.06f);
    m.setColor({0.85f, 0.72f, 0.66f, 1});
    m.box({-hx * 0.3f, headLow - 0.02f, hz - 0.14f}, {hx * 0.3f, headLow + 0.16f, hz}, 0.03f);
    m.setColor(coat.patch);
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * hx * 0.36f, x1 = side * (hx * 0.36f + 0.14f);
        m.box({x0, headHigh - 0.1f, bodyFront + 0.1f}, {x1, headHigh - 0.04f, bodyFront + 0.2f});
    }
    m.setColor({0.88f, 0.84f, 0.72f, 1});
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * hx * 0.24f;
        m.box({x - 0.03f, headHigh, bodyFront + 0.12f}, {x + 0.03f, headHigh + 0.1f, bodyFront + 0.18f});
    }
    // The tail hangs from the rump.
    m.setColor(coat.hide);
    // Sunk 0.01 into the rump so that it does not hang free.
    m.box({-0.025f, legTop - 0.05f, bodyBack - 0.04f}, {0.025f, backTop - 0.05f, bodyBack + 0.01f});
    m.setColor(coat.patch);
    m.box({-0.04f, legTop - 0.15f, bodyBack - 0.05f}, {0.04f, legTop - 0.03f, bodyBack + 0.02f});
    return m.build();
}

// The height must be well over 0.4, which is what the foot and the gap at the top take from the
// post. At 6 the foot ends at -2.7 and the post, 5.6 long, at 2.9, level with the top of the arms.
Mesh buildLampPost(float height) {
    MeshBuilder m;
    const float hy = height / 2, top = hy - 0.1f;
    m.setColor({0.3f, 0.32f, 0.34f, 1});
    m.box({-0.18f, -hy, -0.18f}, {0.18f, -hy + 0.3f, 0.18f}, 0.03f);
    m.cylinderY({0, -hy + 0.3f, 0}, 0.11f, 0.07f, height - 0.4f, 8);
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * 0.05f, x1 = side * 1.1f;
        // Set again on each pass, because the first side leaves the builder on the lamp's colour
        // and glow.
        m.setColor({0.3f, 0.32f, 0.34f, 1});
        m.box({x0, top - 0.06f, -0.04f}, {x1, top, 0.04f});
        const float h0 = side * 0.75f, h1 = side * 1.35f;
        m.box({h0, top - 0.12f, -0.18f}, {h1, top + 0.04f, 0.18f});
        m.setColor({1, 0.9f, 0.6f, 1}, Glow::Lamp);
        // The lit panel hangs directly under the housing, 0.04 in from its edges.
        m.box({side * 0.79f, top - 0.16f, -0.14f}, {side * 1.31f, top - 0.12f, 0.14f});
    }
    return m.build();
}

// Plinth and stem take 0.18 and 0.32 of the height, so the cup starts at the middle and fills the
// upper half. Its top is closed by the cylinder's cap, not hollow.
Mesh buildTrophy(const Vec3& size, const Color& metal) {
    MeshBuilder m;
    const float hy = size.y / 2, r = std::max(size.x, size.z) / 2;
    const float plinth = size.y * 0.18f, stem = size.y * 0.32f;
    m.setColor({0.15f, 0.12f, 0.1f, 1});
    m.box({-r * 0.8f, -hy, -r * 0.8f}, {r * 0.8f, -hy + plinth, r * 0.8f}, 0.02f);
    m.setColor(metal);
    m.cylinderY({0, -hy + plinth, 0}, r * 0.45f, r * 0.12f, stem * 0.3f, 12);
    m.cylinderY({0, -hy + plinth + stem * 0.3f, 0}, r * 0.12f, r * 0.12f, stem * 0.7f, 10);
    const float cupLow = -hy + plinth + stem;
    m.cylinderY({0, cupLow, 0}, r * 0.25f, r, hy - cupLow, 16);
    for (float side : {-1.0f, 1.0f}) {
        // The bar starts inside the cup, whose radius at that height is at least 0.775 of the
        // rim's, and ends 0.08 beyond the rim.
        const float x0 = side * r * 0.6f, x1 = side * (r + 0.08f);
        m.box({x0, hy - 0.3f * (hy - cupLow), -0.03f}, {x1, hy - 0.2f * (hy - cupLow), 0.03f});
        // The handle's upright, from its outer edge in to 0.9 of the rim.
        m.box({side * r * 0.9f, cupLow + 0.15f * (hy - cupLow), -0.03f},
              {x1, hy - 0.2f * (hy - cupLow), 0.03f});
    }
    return m.build();
}

// The board takes 0.6 of the width. On each side a lit panel stands 0.02 off it and the strokes
// another 0.01, so that each layer shows in front of the last.
Mesh buildRoofSign(const Vec3& size) {
    MeshBuilder m;
    const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
    m.setColor({0.12f, 0.12f, 0.13f, 1});
    m.box({-hx * 0.6f, -hy, -hz}, {hx * 0.6f, hy, hz}, 0.03f);
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * hx * 0.6f, x1 = side * (hx * 0.6f + 0.02f);
        m.setColor({0.95f, 0.95f, 0.9f, 1}, Glow::Sign);
        m.box({x0, -hy + 0.06f, -hz + 0.08f}, {x1, hy - 0.06f, hz - 0.08f});
        // The lettering: dark strokes of a few widths along the middle.
        m.setColor({0.1f, 0.2f, 0.45f, 1});
        const float x2 = side * (hx * 0.6f + 0.03f);
        for (int k = 0; k < 8; ++k) {
            const float z = -hz + 0.25f + static_cast<float>(k) * (size.z - 0.5f) / 8;
            // The remainder runs 0, 1, 2 and repeats, giving widths of 0.12, 0.2 and 0.28. At a
            // length of 3.7 the strokes start 0.4 apart, so even the widest leaves a gap of 0.12.
            const float w = 0.12f + 0.08f * static_cast<float>((k * 7) % 3);
            m.box({x1, -0.08f, z}, {x2, 0.08f, z + w});
        }
    }
    return m.build();
}

}  // namespace art
