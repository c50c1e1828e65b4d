/*
 * Checks the sums behind the scene's picture: which quality level gives which render scale and
 * smoothing, how many pixels the scene target gets, when it must be made again, and how sRGB
 * colours become linear light. The cases call plain functions with numbers and need no window or
 * graphics device. TargetSizing alone keeps state, so the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/window/colour_space.h"
#include "app/window/quality.h"
#include "app/window/scene_target.h"

namespace {

using app::window::AntiAliasing;
using app::window::qualityProfile;
using app::window::scaledTargetSize;
using app::window::TargetSize;

TEST(ScenePixels, ASoftwareRendererDrawsTheSceneSmallerAndCheaperDownTheList) {
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        // The second argument asks for the software renderer's profile. Levels run from 0, the
        // finest, to 2.
        auto card = qualityProfile(level), soft = qualityProfile(level, true);
        EXPECT_EQ(card.renderScale, 1.0f) << "a graphics card draws every pixel of the window";
        EXPECT_LT(soft.renderScale, 1.0f);
        EXPECT_GE(soft.renderScale, app::window::kMinRenderScale);
        EXPECT_NE(soft.antiAliasing, AntiAliasing::None)
            << "a scene drawn smaller needs its edges smoothed most";
        EXPECT_NE(soft.antiAliasing, AntiAliasing::Multisample)
            << "four samples a pixel cost a processor too much";
        EXPECT_NE(card.antiAliasing, AntiAliasing::None);
    }
    // Each entry further down draws no more pixels than the one above it, on either renderer.
    for (bool software : {false, true})
        for (int level = 0; level < 2; ++level)
            EXPECT_LE(qualityProfile(level + 1, software).renderScale,
                      qualityProfile(level, software).renderScale)
                << level << (software ? " software" : " card");
    // The loop above would also accept three equal scales. This asks for a real drop between the
    // first and the last level.
    EXPECT_LT(qualityProfile(2, true).renderScale, qualityProfile(0, true).renderScale);
    EXPECT_EQ(qualityProfile(0).antiAliasing, AntiAliasing::Multisample)
        << "a graphics card's samples are cheap";
}

TEST(ScenePixels, TheTargetIsTheWindowTimesTheScaleWithinItsBounds) {
    // Comparisons with NaN are false, so an ordinary clamp can let it through. The case below
    // wants it treated like a scale that is too small.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int width, height;
        float scale;
        TargetSize size;
    };
    // The scale is held to 0.25 to 1 before multiplying: 0.1 becomes 0.25, giving 320 by 180. Each
    // side is then rounded, so 1919 * 0.5 = 959.5 gives 960, and raised to at least 1, so a 1x1
    // window at 0.25 does not end up with no pixels.
    const Case cases[] = {
        {1280, 720, 1.0f, {1280, 720}}, {1280, 720, 0.7f, {896, 504}},
        {1280, 720, 0.5f, {640, 360}},  {1280, 720, 3.0f, {1280, 720}},  // never larger than the window
        {1280, 720, 0.1f, {320, 180}},  {1280, 720, 0.0f, {320, 180}},   // never below the bound
        {1280, 720, -1.0f, {320, 180}}, {1280, 720, nan, {320, 180}},
        {1, 1, 0.25f, {1, 1}},          {0, -5, 0.7f, {1, 1}},  // a window with no pixels still has one
        {1919, 1081, 0.5f, {960, 541}},                         // rounded, not cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.scale);
        EXPECT_EQ(scaledTargetSize(c.width, c.height, c.scale), c.size);
    }
}

TEST(ScenePixels, TheTargetIsMadeAgainOnlyWhenTheWindowOrTheScaleChangesItsSize) {
    app::window::TargetSizing sizing;
    EXPECT_TRUE(sizing.resize(1280, 720, 0.7f)) << "the first frame makes it";
    EXPECT_FALSE(sizing.resize(1280, 720, 0.7f));
    // 1280 * 0.7001 is 896.128 and still rounds to 896, and 720 gives 504 again. Comparing pixel
    // sizes instead of scales avoids making the target again for nothing.
    EXPECT_FALSE(sizing.resize(1280, 720, 0.7001f)) << "the same pixels";
    EXPECT_TRUE(sizing.resize(1920, 1080, 0.7f)) << "the window grew";
    // 1920 * 0.7 = 1344 and 1080 * 0.7 = 756.
    EXPECT_EQ(sizing.size(), (TargetSize{1344, 756}));
    EXPECT_TRUE(sizing.resize(1920, 1080, 1.0f)) << "the quality changed";
    EXPECT_EQ(sizing.size(), (TargetSize{1920, 1080}));
    EXPECT_TRUE(sizing.resize(800, 600, 1.0f)) << "the window shrank";
    EXPECT_EQ(sizing.size(), (TargetSize{800, 600}));
}

TEST(ScenePixels, ColoursAsTheEyeSeesThemTurnToLinearLightOnTheSrgbCurve) {
    using app::window::linearFromSrgb;
    struct Case {
        float encoded, linear;
    };
    // The sRGB curve has two parts that meet at 0.04045. Below it the value is divided by 12.92,
    // as 0.02 shows; above it the power curve applies, so 0.5 gives ((0.5 + 0.055) / 1.055)^2.4,
    // about 0.214. Input outside 0 to 1 is held to the nearer end.
    const Case cases[] = {{0, 0},
                          {1, 1},
                          {0.5f, 0.21404f},
                          {0.04045f, 0.0031308f},
                          {0.02f, 0.02f / 12.92f},
                          {0.8f, 0.60383f},
                          {-0.5f, 0},
                          {2, 1}};
    for (const Case& c : cases) EXPECT_NEAR(linearFromSrgb(c.encoded), c.linear, 1e-4f) << c.encoded;
    // The colour form converts red, green and blue one by one and copies alpha unchanged; bending
    // alpha would alter how transparent the paint is.
    engine::Color paint = linearFromSrgb(engine::Color{0.5f, 1, 0, 0.25f});
    EXPECT_NEAR(paint.r, 0.21404f, 1e-4f);
    EXPECT_EQ(paint.a, 0.25f) << "coverage is not a colour";
}

}  // namespace
