/*
 * Checks the view and perspective matrices, and the frustum built from them, with points whose
 * place on screen can be worked out by hand. The projection stands on the left of the product, so
 * a world point goes through the view first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/matrix.h"

namespace {

using engine::Frustum;
using engine::Mat4;
using engine::Vec3;

TEST(Projection, TheCameraSeesAlongItsForwardWithRightAndUpOnScreen) {
    struct Case {
        Vec3 cameraEuler;
        Vec3 point;
        float screenX, screenY;  // expected sign of the normalised device coordinates, 0 for the centre
    };
    // The last camera is pitched 30 degrees, which looks down: tan 30 is about 0.577, so a point
    // 5.77 below at depth 10 lies on the centre line.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, 0, 0},  {{0, 0, 0}, {3, 0, 10}, 1, 0},   {{0, 0, 0}, {0, 3, 10}, 0, 1},
        {{0, 90, 0}, {10, 0, 0}, 0, 0}, {{0, 90, 0}, {10, 0, -3}, 1, 0}, {{30, 0, 0}, {0, -5.77f, 10}, 0, 0},
    };
    for (const Case& c : cases) {
        Mat4 vp = Mat4::perspective(60, 16.0f / 9, 0.3f, 100) *
                  Mat4::view({0, 0, 0}, engine::Quat::euler(c.cameraEuler));
        Vec3 ndc = vp.transformPoint(c.point);
        // The tolerance absorbs rounding, such as 5.77 standing in for 5.7735.
        auto sign = [](float v) { return std::fabs(v) < 1e-3f ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(sign(ndc.x), c.screenX) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(sign(ndc.y), c.screenY) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
        EXPECT_GT(vp.transform4(c.point)[3], 0) << "in front of the camera";
    }
}

TEST(Projection, TheFrustumDropsWhatLiesBehindOrBeyondTheFarPlane) {
    Frustum f(Mat4::perspective(60, 1, 0.3f, 100) * Mat4::view({0, 0, 0}, engine::Quat::identity()));
    EXPECT_TRUE(f.containsSphere({0, 0, 50}, 1));
    EXPECT_FALSE(f.containsSphere({0, 0, -5}, 1));
    EXPECT_FALSE(f.containsSphere({0, 0, 105}, 1));
    EXPECT_TRUE(f.containsSphere({0, 0, 101}, 2));  // reaching back across the far plane
    // At depth 10 the half width is 10 * tan 30, about 5.8, so x = 80 is far outside.
    EXPECT_FALSE(f.containsSphere({80, 0, 10}, 1));
}

}  // namespace
