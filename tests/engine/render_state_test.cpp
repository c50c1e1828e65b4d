/*
 * Checks the state that rendering works from, without looking at pixels: shared and copied
 * materials, particle playback, probe captures and mouse axes. Tests change a component or the
 * input, step frames where a result is due only at a frame's end, and read the state back. A
 * material must be registered through addMaterial before a layout that names it is loaded.
 */
#include <gtest/gtest.h>

#include "engine/particle_system.h"
#include "engine/reflection_probe.h"
#include "engine/renderer.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

class RenderStateTest : public EngineFixture {
  protected:
    // The texture is named after the material, so a copy or a capture can be recognised by the
    // texture it carries.
    std::shared_ptr<Material> addMaterial(const std::string& name) {
        auto m = std::make_shared<Material>(name);
        m->setTexture("_MainTex", name + " texture");
        engine.render().materials.add(m);
        return m;
    }
};

TEST_F(RenderStateTest, LayoutsNameMaterialsAndRenderersCopyThemOnlyForTheirOwnChanges) {
    auto water = addMaterial("Water");
    // Pond's second name matches no material. Loading goes on with one logged error, and the slot
    // is kept but left empty, so later slots would not shift.
    loadLayout(R"({"objects": [
        {"name": "Lake", "components": [{"type": "Renderer", "materials": ["Water"]}]},
        {"name": "Pond", "components": [{"type": "Renderer", "materials": ["Water", "Nope"]}]}]})");
    EXPECT_EQ(
        log.texts(LogLevel::Error),
        std::vector<std::string>{"Scene file \"Fixture\": object \"Pond\", field \"Renderer.materials\": no "
                                 "material named \"Nope\" in the materials file"});
    auto lake = find("Lake")->get<Renderer>();
    auto pond = find("Pond")->get<Renderer>();
    EXPECT_EQ(lake->sharedMaterial(), water);
    EXPECT_EQ(pond->sharedMaterial(), water);

    // Asking for material() makes a copy on the first call and puts it in the renderer's slot;
    // sharedMaterial() on an untouched renderer hands out the common one.
    auto own = lake->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, water);
    EXPECT_EQ(own->name(), "Water (Instance)");
    EXPECT_EQ(own->getTexture("_MainTex"), "Water texture");
    // Written to the copy, so neither the original's offset nor Pond may change.
    own->setTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(lake->material(), own) << "one copy, kept in its slot";
    EXPECT_EQ(water->getTextureOffset("_MainTex"), (Vec2{0, 0}));
    EXPECT_EQ(pond->sharedMaterial(), water);

    water->setFloat("_WetBlend", 1);
    EXPECT_EQ(pond->sharedMaterial()->getFloat("_WetBlend"), 1)
        << "a shared change shows everywhere it is shared";
    EXPECT_FALSE(pond->material(1)) << "the slot of the missing material is empty";
}

TEST_F(RenderStateTest, ParticleSystemsPlayWhileTheirObjectIsShown) {
    auto& rain = make("Rain");
    // Hidden before the system is added, so that adding it does not start it.
    rain.hide();
    auto& ps = rain.add<ParticleSystem>();
    EXPECT_FALSE(ps.isPlaying());
    rain.show();
    EXPECT_TRUE(ps.isEmitting());
    stepSeconds(12);
    EXPECT_TRUE(ps.isPlaying()) << "a looping system goes on";
    ps.emissionEnabled = false;
    EXPECT_FALSE(ps.isEmitting());
    rain.hide();
    EXPECT_FALSE(ps.isPlaying());

    auto& burst = make("Burst").add<ParticleSystem>();
    burst.looping = false;
    burst.duration = 1;
    // Together the two stretches make 1.1 s, so the 1 s duration runs out in the second.
    stepSeconds(0.9);
    EXPECT_TRUE(burst.isPlaying());
    stepSeconds(0.2);
    EXPECT_FALSE(burst.isPlaying()) << "a one-shot system stops after its duration";
}

TEST_F(RenderStateTest, AProbeRenderCompletesAtTheEndOfTheFrameThatAskedForIt) {
    auto sky = addMaterial("Sky");
    engine.render().skybox = sky;
    auto& probe = make("Probe").add<ReflectionProbe>();
    // An id of 0 means that no render was started.
    EXPECT_EQ(probe.renderProbe(), 0) << "a baked probe does not render at run time";
    probe.mode = ReflectionProbeMode::Realtime;
    probe.refreshMode = ReflectionProbeRefreshMode::ViaScripting;
    // The id is given at once, but the texture exists only after the frame ends; callers have to
    // poll isFinishedRendering or wait a frame.
    int id = probe.renderProbe();
    EXPECT_NE(id, 0);
    EXPECT_FALSE(probe.texture());
    EXPECT_FALSE(probe.isFinishedRendering(id));
    stepFrames(1);
    EXPECT_TRUE(probe.isFinishedRendering(id));
    ASSERT_TRUE(probe.texture());
    EXPECT_EQ(probe.texture()->capturedSky->getTexture("_MainTex"), "Sky texture");
    EXPECT_EQ(probe.texture()->format, TextureFormat::RGBAHalf);
    sky->setTexture("_MainTex", "Night texture");
    EXPECT_EQ(probe.texture()->capturedSky->getTexture("_MainTex"), "Sky texture") << "a capture, not a view";
    stepFrames(3);
    EXPECT_EQ(probe.completedRenders(), 1) << "rendered only when told to";
}

TEST_F(RenderStateTest, TheMouseAxesAreThisFramesMovementInTenthsOfAPixel) {
    auto& in = engine.input();
    in.setMousePosition({400, 300});
    EXPECT_EQ(in.getAxis("Mouse X"), 0) << "the first position is where the pointer is, not a movement";
    in.setMousePosition({420, 290});
    // Movements within a frame add up: from (400, 300) to (430, 280) is 30 and -20 pixels, which
    // the axes report as 3 and -2.
    in.setMousePosition({430, 280});
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -2);
    EXPECT_EQ(in.mouseDelta(), (Vec2{30, -20}));
    // A new frame resets the movement but keeps the position.
    stepFrames(1);
    EXPECT_EQ(in.getAxis("Mouse X"), 0);
    EXPECT_EQ(in.mousePosition(), (Vec2{430, 280}));
}

}  // namespace
