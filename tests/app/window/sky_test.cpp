/*
 * Builds sky materials by hand and checks the look skyLook reads from them: a style and a tint for
 * each of two layers, and the blend, rotation and exposure. The three materials go from fully
 * described, through a single layer, to empty, so that each fallback shows.
 */
#include <gtest/gtest.h>

#include "app/window/sky.h"

namespace {

using app::window::SkyStyle;

TEST(Sky, TheSkyMaterialsParametersSetTheLook) {
    engine::Material blend("Skybox Blend Material");
    blend.setTexture("_Tex", "DaySky");
    blend.setColor("_Tint", {0.6f, 0.5f, 0.5f, 1});
    blend.setTexture("_Tex2", "NightStars");
    blend.setColor("_Tint2", {0.2f, 0.2f, 0.4f, 1});
    // Both blend parameters are set, to different values, so the result tells which one was used.
    blend.setFloat("_BlendCubemaps", 0.25f);
    blend.setFloat("_Blend", 0.9f);
    blend.setFloat("_Rotation", 45);
    blend.setFloat("_Exposure", 0.7f);
    auto look = app::window::skyLook(blend);
    EXPECT_EQ(look.first, SkyStyle::Clear);
    EXPECT_EQ(look.second, SkyStyle::Night);
    EXPECT_FLOAT_EQ(look.firstTint.r, 0.6f);
    EXPECT_FLOAT_EQ(look.secondTint.b, 0.4f);
    EXPECT_FLOAT_EQ(look.blend, 0.25f) << "the blend material's own parameter comes first";
    EXPECT_FLOAT_EQ(look.rotationDegrees, 45);
    EXPECT_FLOAT_EQ(look.exposure, 0.7f);

    engine::Material single("Rain");
    single.setTexture("_Tex", "rain_cubemap");
    single.setColor("_Tint", {0.3f, 0.3f, 0.3f, 1});
    // Here _Blend is the one blend parameter present, so it is used, and 3 is cut down to 1.
    single.setFloat("_Blend", 3);
    look = app::window::skyLook(single);
    EXPECT_EQ(look.first, SkyStyle::Overcast);
    EXPECT_EQ(look.second, SkyStyle::Overcast) << "one layer stands for both";
    EXPECT_FLOAT_EQ(look.secondTint.g, 0.3f);
    EXPECT_FLOAT_EQ(look.blend, 1) << "held to 0..1";
    // No exposure was set on this material, so 1 is the default, leaving brightness as it is.
    EXPECT_FLOAT_EQ(look.exposure, 1);

    look = app::window::skyLook(engine::Material("Empty"));
    EXPECT_FLOAT_EQ(look.firstTint.r, 0.5f) << "a neutral tint";
    EXPECT_FLOAT_EQ(look.blend, 0);
}

}  // namespace
