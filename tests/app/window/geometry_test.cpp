/*
 * Checks what is worked out before a scene is drawn: the vertices and winding of the generated
 * shapes, the view distance and shadows of the quality levels, and the light that falls on a
 * scene. The lighting tests set lights and render settings in an engine and read the outcome back
 * through sceneLighting. The last test builds such lighting by hand and feeds it through darkness
 * into the art conditions that decide on lamps and light pools.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/window/scene_view.h"
#include "app/window/shape_mesh.h"
#include "art/scene_art.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

using app::window::MeshData;
using engine::ShapeKind;
using engine::Vec3;

// A vertex is a run of kFloatsPerVertex floats with the position at offset 0 and the normal at
// offset 3; the offset picks which three are read.
Vec3 vertex(const MeshData& m, uint32_t i, int offset) {
    const float* v = &m.vertices[i * MeshData::kFloatsPerVertex + static_cast<uint32_t>(offset)];
    return {v[0], v[1], v[2]};
}

TEST(ShapeMesh, EveryKindFitsTheUnitBoxAndFacesOutwards) {
    for (auto detail : {app::window::MeshDetail::Near, app::window::MeshDetail::Far})
        for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Cylinder, ShapeKind::Sphere, ShapeKind::Capsule,
                               ShapeKind::Plane, ShapeKind::RoadStrip}) {
            SCOPED_TRACE(std::string(engine::shapeKindName(kind)) +
                         (detail == app::window::MeshDetail::Far ? " far" : ""));
            MeshData m = app::window::buildShapeMesh(kind, 3.0f, detail);
            ASSERT_FALSE(m.indices.empty());
            // Both start beyond the opposite side of the unit box, so any vertex inside the box
            // replaces them.
            Vec3 low{1, 1, 1}, high{-1, -1, -1};
            for (uint32_t i = 0; i < m.vertexCount(); ++i) {
                Vec3 p = vertex(m, i, 0);
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
                EXPECT_NEAR(vertex(m, i, 3).length(), 1.0f, 1e-4f);
            }
            EXPECT_NEAR(low.x, -0.5f, 1e-4f);
            EXPECT_NEAR(high.z, 0.5f, 1e-4f);
            bool flat = kind == ShapeKind::Plane || kind == ShapeKind::RoadStrip;
            EXPECT_NEAR(high.y, flat ? 0.0f : 0.5f, 1e-4f);
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                Vec3 a = vertex(m, m.indices[t], 0), b = vertex(m, m.indices[t + 1], 0),
                     c = vertex(m, m.indices[t + 2], 0);
                // The direction of the cross product follows the winding order a, b, c, so
                // comparing it with the normal and the outside catches a flipped triangle, which
                // back-face culling would drop.
                Vec3 face = (b - a).cross(c - a);
                if (face.length() < 1e-7f) continue;  // the poles of a sphere close in slivers
                Vec3 centre = (a + b + c) / 3;
                // Wound counter-clockwise seen from outside: the face turns the way its normals and the
                // outside do.
                EXPECT_GT(face.dot(vertex(m, m.indices[t], 3)), 0) << "triangle " << t / 3;
                // A flat shape lies level with the origin, so the line to a triangle's centre runs
                // along its face and the product would be 0.
                if (!flat) {
                    EXPECT_GT(face.dot(centre), 0) << "triangle " << t / 3;
                }
            }
        }
}

TEST(ShapeMesh, ACapsuleKeepsRoundEndsForItsProportions) {
    // Built for a height three times the width: stretched by (1, 3, 1) the ends must be half-spheres.
    MeshData m = app::window::buildShapeMesh(ShapeKind::Capsule, 3.0f);
    for (uint32_t i = 0; i < m.vertexCount(); ++i) {
        Vec3 p = vertex(m, i, 0);
        Vec3 world{p.x, p.y * 3, p.z};
        // Half the height of 3 less the radius of 0.5 puts the centre of the upper half-sphere at
        // y = 1. Vertices above it must lie 0.5 away, as the tip at 1.5 does; the margin below
        // leaves out the ring where the cap meets the side.
        float capCentre = 1.5f - 0.5f;
        if (world.y > capCentre + 1e-4f) {
            EXPECT_NEAR((world - Vec3{0, capCentre, 0}).length(), 0.5f, 1e-3f);
        }
    }
}

class SceneViewTest : public testing_support::EngineFixture {};

TEST_F(SceneViewTest, QualityLevelsShortenTheFarPlaneAndDropShadows) {
    auto& cam = make("Cam").add<engine::Camera>();
    cam.farClipPlane = 280;
    // Level 0 keeps the camera's own 280 and level 2 cuts it. Levels outside the table are clamped
    // to its ends, so -1 reads as the first entry.
    float richest = app::window::cameraView(cam, 1280, 720, app::window::qualityProfile(0)).farPlane;
    float smallest = app::window::cameraView(cam, 1280, 720, app::window::qualityProfile(2)).farPlane;
    EXPECT_FLOAT_EQ(richest, 280);
    EXPECT_LT(smallest, richest);
    EXPECT_TRUE(app::window::qualityProfile(0).shadows);
    EXPECT_FALSE(app::window::qualityProfile(2).shadows);
    EXPECT_FALSE(app::window::qualityProfile(7).shadows) << "past the end reads as the last entry";
    EXPECT_TRUE(app::window::qualityProfile(-1).shadows);
    EXPECT_TRUE(app::window::qualityProfile(0).smoothShadowEdges);
    EXPECT_FALSE(app::window::qualityProfile(1).smoothShadowEdges) << "one texel a pixel below the top";
}

TEST(Quality, ASoftwareRendererDrawsOneEntryCheaperThanACardAtTheSameLevel) {
    using app::window::qualityProfile;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        // The software profile is expected one entry further down: level 0 matches card level 1,
        // level 1 matches 2, and level 2 stays at 2 because the table ends there.
        auto soft = qualityProfile(level, true), card = qualityProfile(std::min(level + 1, 2));
        EXPECT_FALSE(soft.shadows) << "the shadow lookup costs a processor more than it shows";
        EXPECT_EQ(soft.drawDistanceFactor, card.drawDistanceFactor);
    }
    struct Case {
        const char* renderer;
        bool software;
    };
    // An empty or null name must be accepted too, and counts as a card.
    const Case cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                          {"softpipe", true},
                          {"Google SwiftShader", true},
                          {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                          {"", false},
                          {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(app::window::isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// The hidden red light is made first and the point light second, so the right sun is found only if
// both are passed over. With the sun disabled at the end, neither may take its place.
TEST_F(SceneViewTest, TheSunIsTheFirstEnabledDirectionalLightOnAShownObject) {
    auto& hidden = make("Hidden");
    auto& hiddenLight = hidden.add<engine::Light>();
    hiddenLight.color = {1, 0, 0, 1};
    hidden.hide();
    auto& point = make("Lamp").add<engine::Light>();
    point.type = engine::LightType::Point;
    auto& sunObject = make("Sun");
    sunObject.transform().setEulerAngles({90, 0, 0});
    auto& sun = sunObject.add<engine::Light>();
    sun.intensity = 2;
    sun.color = {1, 0.5f, 0.25f, 1};
    engine.render().ambientLight = {0.5f, 0.5f, 0.5f, 1};
    engine.render().ambientIntensity = 0.5f;
    engine.render().fog = true;
    engine.render().fogMode = engine::FogMode::Linear;

    auto l = app::window::sceneLighting(engine.render());
    ASSERT_TRUE(l.sun);
    EXPECT_NEAR(l.sunDirection.y, -1, 1e-4f) << "pitched 90 degrees, the sun shines straight down";
    // Colour times intensity: 2 x (1, 0.5, 0.25) gives (2, 1, 0.5). The ambient is scaled the same
    // way, 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(l.sunColor.x, 2);
    EXPECT_FLOAT_EQ(l.sunColor.z, 0.5f);
    EXPECT_FLOAT_EQ(l.ambient.x, 0.25f);
    EXPECT_EQ(l.fogMode, 1);

    sun.setEnabled(false);
    EXPECT_FALSE(app::window::sceneLighting(engine.render()).sun);
}

TEST_F(SceneViewTest, AHeadlightLaidOutAsASpotIsNoSun) {
    // The buses' headlights shine from the bus; taken for the sun they lit a night scene as bright as day.
    engine::Scene scene("Lights", -1);
    auto report = engine::SceneLoader::populateFromText(scene, R"({"objects": [
        {"name": "headLights0", "components": [{"type": "Light", "lightType": "Spot", "intensity": 2}]},
        {"name": "lamp", "components": [{"type": "Light", "lightType": "Lamp"}]}]})",
                                                        "lights.json");
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("expected Directional, Point or Spot, found \"Lamp\""),
              std::string::npos)
        << report.problems[0];
    std::vector<engine::LightType> kinds;
    for (const auto& o : scene.roots()) kinds.push_back(o->get<engine::Light>()->type);
    // The unknown type is reported, yet the light is still built, with Directional as its type.
    EXPECT_EQ(kinds, (std::vector{engine::LightType::Spot, engine::LightType::Directional}));
}

TEST_F(SceneViewTest, TheSkyLightsAsBrightlyAsItIsTurnedUp) {
    engine.render().ambientLight = {0.8f, 0.8f, 0.8f, 1};
    engine.render().ambientIntensity = 1;
    auto sky = std::make_shared<engine::Material>("sky");
    engine.render().skybox = sky;
    EXPECT_FLOAT_EQ(app::window::sceneLighting(engine.render()).ambient.x, 0.8f) << "a sky with no exposure";
    // Day, rain and night as the weather sets them; a sky turned up past one lights no brighter.
    for (auto [exposure, ambient] : {std::pair{1.1f, 0.8f}, {0.7f, 0.56f}, {0.35f, 0.28f}, {0.0f, 0.16f}}) {
        // The material is altered in place, so sceneLighting has to read the exposure anew on each
        // call.
        sky->setFloat("_Exposure", exposure);
        EXPECT_NEAR(app::window::sceneLighting(engine.render()).ambient.x, ambient, 1e-5f) << exposure;
    }
    engine.render().skybox.reset();
}

// The levels' own lights: the route and day city light their days by a white sky alone, with no sun.
TEST(SceneDarkness, NoSunIsNoNightAndOnlyANightSkyLightsThePools) {
    struct Case {
        const char* what;
        bool sun;
        float sun3, ambient3;  // each summed over red, green and blue
        bool lampsOn, pools;
    };
    // The lamps come on at a smaller loss of light than the pools. Without a sun, an ambient sum
    // of 3.0 lights neither, 2.1 and 1.58 the lamps alone, and 0.69 both; a sun of 3.14 keeps both
    // off, while one of 0.6 does not.
    const Case cases[] = {
        {"a day lit by the sky alone", false, 0, 3.0f, false, false},
        {"a day in the sun", true, 3.14f, 1.87f, false, false},
        {"rain, by the sky alone", false, 0, 2.1f, true, false},
        {"rain under a grey sky", false, 0, 1.58f, true, false},
        {"night", false, 0, 0.69f, true, true},
        {"a dimmed sun at dusk, no sky", true, 0.6f, 0, true, true},
    };
    for (const Case& c : cases) {
        app::window::SceneLighting l;
        l.sun = c.sun;
        // A third to each channel makes a grey light whose channels add up to the table's figure.
        l.sunColor = {c.sun3 / 3, c.sun3 / 3, c.sun3 / 3};
        l.ambient = {c.ambient3 / 3, c.ambient3 / 3, c.ambient3 / 3};
        art::Conditions when;
        when.darkness = app::window::darkness(l);
        EXPECT_EQ(when.night(), c.lampsOn) << c.what;
        EXPECT_EQ(when.poolStrength() > 0, c.pools) << c.what;
    }
}

}  // namespace
