/*
 * Runs the skybox blender through its public calls and reads the result off the one blend material
 * that it shows as the sky. A blend puts the target in _Tex2 and raises _BlendCubemaps from 0;
 * when it ends, the target moves to _Tex, the factor returns to 0 and the current index changes.
 * So the tests read the factor and _Tex2 while a blend runs, and _Tex and the index afterwards.
 * Fields are set before the first frame, whose start pass uses them, and time passes only through
 * the step calls.
 */
#include "presentation/skybox_blender.h"

#include <gtest/gtest.h>

#include <functional>

#include "presentation/layout_aliases.h"
#include "presentation/presentation_fixture.h"

using namespace engine;
using testing_support::PresentationFixture;

namespace {

// Runs a step of the test in the start pass, right after the components made before it.
class StartHook : public Component {
    COACHLINE_COMPONENT(StartHook)
  public:
    // Set this before the next frame: start() calls it unchecked, and an empty std::function
    // throws.
    std::function<void()> onStart;

  protected:
    void start() override { onStart(); }
};

class SkyboxBlenderTest : public PresentationFixture {
  protected:
    // A blender showing the first of the day, rain and night skies, started.
    SkyboxBlender& blender(bool rotate = false) {
        auto& b = make("Sky").add<SkyboxBlender>();
        b.skyboxMaterials = {material("Test/Day"), material("Test/Rain"), material("Test/Night")};
        b.makeFirstMaterialSkybox = true;
        // Degrees a second, so a quarter turn for each second of rotation.
        if (rotate) b.rotationSpeed = 90;
        stepFrames(1);
        return b;
    }
    float blendFactor(const SkyboxBlender& b) { return b.blendMaterial()->getFloat("_BlendCubemaps"); }
    std::string shownTexture(const SkyboxBlender& b) { return b.blendMaterial()->getTexture("_Tex"); }
};

TEST_F(SkyboxBlenderTest, TheShippedBlendMaterialShowsTheFirstSkyAtStart) {
    auto& b = blender();
    ASSERT_TRUE(b.blendMaterial());
    EXPECT_EQ(b.blendMaterial()->name(), "Material & Shader/Skybox Blend Material");
    EXPECT_EQ(sky(), b.blendMaterial());
    EXPECT_EQ(shownTexture(b), "Test/Day cube");
    // The second slot is filled at start with the entry after the shown one, before any blend is
    // asked for.
    EXPECT_EQ(b.blendMaterial()->getTexture("_Tex2"), "Test/Rain cube");
    EXPECT_EQ(blendFactor(b), 0);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(SkyboxBlenderTest, BlendingToTheShownEntryLogsAndChangesNothing) {
    auto& b = blender();
    // A copy of every value, so the comparison below also catches a change to a texture, the
    // rotation or the tint.
    const auto before = b.blendMaterial()->values();
    b.Blend(0, true);
    stepSeconds(0.5);
    EXPECT_TRUE(log.contains("Skybox material already set on the one you're trying to call."));
    EXPECT_FALSE(b.IsBlending());
    EXPECT_FALSE(b.isRotating());
    EXPECT_EQ(b.blendMaterial()->values(), before);
}

TEST_F(SkyboxBlenderTest, TheDefaultSpeedBlendsInTwoSecondsOfGameTime) {
    auto& b = blender();
    b.Blend(1, false);
    // The default speed raises the factor by 0.5 a second: 0.5 after 1 s, about 0.975 after 1.95
    // s, and full at 2 s.
    stepSeconds(1);
    EXPECT_NEAR(blendFactor(b), 0.5f, 0.01f);
    EXPECT_EQ(b.blendMaterial()->getTexture("_Tex2"), "Test/Rain cube");
    stepSeconds(0.95);
    EXPECT_TRUE(b.IsBlending()) << "still under way at 1.95 s";
    stepSeconds(0.1);
    EXPECT_FALSE(b.IsBlending()) << "done by 2.05 s";
    EXPECT_EQ(b.CurrentIndex(), 1);
    EXPECT_EQ(shownTexture(b), "Test/Rain cube");
    EXPECT_EQ(blendFactor(b), 0);
    EXPECT_EQ(sky(), b.blendMaterial());
}

TEST_F(SkyboxBlenderTest, TheTimeScaleSlowsTheBlend) {
    auto& b = blender();
    Time::setTimeScale(0.5f);
    b.Blend(1, false);
    // Half speed turns 2.05 s of stepping into 1.025 s of game time, hence a factor near 0.51
    // where an unscaled blend would have ended.
    stepSeconds(2.05);
    EXPECT_TRUE(b.IsBlending());
    EXPECT_NEAR(blendFactor(b), 0.5f, 0.02f);
    // The scale is set through a static call, so it goes back to normal before the test leaves.
    Time::setTimeScale(1);
}

TEST_F(SkyboxBlenderTest, ARequestDuringABlendIsIgnoredAndTheEarlierBlendFinishes) {
    auto& b = blender();
    b.Blend(1, false);
    stepSeconds(1);
    // The request is dropped, not queued: the index reads 1 after the first blend ends, and entry
    // 2 has to be asked for again.
    b.Blend(2, false);
    EXPECT_EQ(b.blendMaterial()->getTexture("_Tex2"), "Test/Rain cube");
    stepSeconds(1.1);
    EXPECT_EQ(b.CurrentIndex(), 1);
    EXPECT_EQ(shownTexture(b), "Test/Rain cube");
    b.Blend(2, false);
    stepSeconds(2.1);
    EXPECT_EQ(b.CurrentIndex(), 2) << "once the blend has ended, the next request is taken";
}

TEST_F(SkyboxBlenderTest, MinusOneBlendsToTheLastEntry) {
    auto& b = blender();
    b.Blend(-1, false);
    // With three entries, -1 means index 2. The target texture is set inside the call, so no frame
    // is needed before reading it.
    EXPECT_EQ(b.blendMaterial()->getTexture("_Tex2"), "Test/Night cube");
    stepSeconds(2.1);
    EXPECT_EQ(b.CurrentIndex(), 2);
    EXPECT_EQ(shownTexture(b), "Test/Night cube");
    log.clear();
    // The -1 is turned into an index before the comparison with the current one; otherwise this
    // call would start a blend from the night sky to itself. The log was cleared so that the
    // message can only come from here.
    b.Blend(-1, false);
    EXPECT_TRUE(log.contains("Skybox material already set on the one you're trying to call."));
}

TEST_F(SkyboxBlenderTest, IndexesPastTheListOrOnAnEmptySlotAreRefusedWithTheirMessage) {
    struct Case {
        int index;
        const char* message;
    };
    const Case cases[] = {
        {3, "The passed index is bigger than the length of the skybox materials list."},
        {1, "There is no material in the list with the passed index."},
    };
    auto& b = blender();
    // Emptied after the start pass, so only Blend() meets the hole. The list keeps its length, and
    // index 1 stays in range.
    b.skyboxMaterials.items()[1] = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        log.clear();
        b.Blend(c.index, true);
        EXPECT_EQ(log.count(c.message), 1);
        EXPECT_FALSE(b.IsBlending());
        EXPECT_FALSE(b.isRotating());
    }
    EXPECT_EQ(errorCount(), 0) << "an empty slot inside the list is not an out-of-range read";
}

TEST_F(SkyboxBlenderTest, RotationStopsExactlyAtTheEndAngleUnlessKeptRotating) {
    for (bool keepRotating : {false, true}) {
        SCOPED_TRACE(keepRotating);
        auto& b = blender(true);
        b.keepRotating = keepRotating;
        b.Blend(1, true);
        // At 90 degrees a second, 3 s would turn the sky by 270 degrees. Kept rotating it gets
        // there, give or take a frame; otherwise it halts at 180, compared exactly because the
        // last step must land on the end angle and not overshoot it.
        stepSeconds(3);
        float rotation = b.blendMaterial()->getFloat("_Rotation");
        if (keepRotating) {
            EXPECT_NEAR(rotation, 270, 2);
            EXPECT_TRUE(b.isRotating());
        } else {
            EXPECT_EQ(rotation, 180.0f);
            EXPECT_FALSE(b.isRotating());
        }
        // Both passes share the library's blend material. Destroying the blender resets its
        // rotation, and the frame carries that out before the next pass makes another "Sky".
        b.object().destroy();
        stepFrames(1);
    }
}

TEST_F(SkyboxBlenderTest, CancelShowsTheCurrentEntryAndFreesTheBlender) {
    auto& b = blender();
    b.Blend(1, false);
    stepSeconds(1);
    // Halfway through, the factor is about 0.5 and the index still 0. Cancelling goes back to the
    // day sky instead of jumping to the target, and the blender takes a new request at once.
    b.Cancel();
    EXPECT_EQ(blendFactor(b), 0);
    EXPECT_EQ(shownTexture(b), "Test/Day cube");
    EXPECT_EQ(b.CurrentIndex(), 0);
    b.Blend(2, false);
    stepSeconds(2.1);
    EXPECT_EQ(b.CurrentIndex(), 2);
}

TEST_F(SkyboxBlenderTest, StopFreezesTheBlendAndItsRotationUntilResumed) {
    auto& b = blender(true);
    b.Blend(1, true);
    stepSeconds(1);
    b.Stop(true);
    // Read after stopping and compared exactly below, since a stopped blend may not creep by even
    // one frame.
    const float factor = blendFactor(b);
    const float rotation = b.blendMaterial()->getFloat("_Rotation");
    stepSeconds(1);
    EXPECT_FALSE(b.IsBlending());
    EXPECT_EQ(blendFactor(b), factor);
    EXPECT_EQ(b.blendMaterial()->getFloat("_Rotation"), rotation);
    b.Resume(true);
    EXPECT_TRUE(b.IsBlending());
    // The second spent frozen does not count: 1 s before the stop and 1.1 s after it make the 2 s
    // that the blend needs.
    stepSeconds(1.1);
    EXPECT_EQ(b.CurrentIndex(), 1);
}

TEST_F(SkyboxBlenderTest, CyclingWalksTheListWithPausesAndLoopsBackToTheFirst) {
    auto& b = blender();
    b.timeToWait = 1;
    // A bool as first argument picks the other overload: false cycles through the list and true
    // makes a single pass, while an int names an entry. Blend(0, false) and Blend(false, false)
    // are therefore different requests.
    b.Blend(false, false);
    // With 2 s blends and 1 s waits, rain is reached at 2 s, the next blend starts at 3 s, night
    // is reached at 5 s, and the blend from last to first runs from 6 s to 8 s. The checks fall
    // 0.1 s after these moments.
    stepSeconds(2.1);
    EXPECT_EQ(b.CurrentIndex(), 1);
    EXPECT_FALSE(b.IsBlending()) << "waiting before the next blend";
    stepSeconds(1);
    EXPECT_TRUE(b.IsBlending());
    stepSeconds(2);
    EXPECT_EQ(b.CurrentIndex(), 2);
    stepSeconds(3);  // the wait, then last to first
    EXPECT_EQ(b.CurrentIndex(), 0);
    EXPECT_EQ(shownTexture(b), "Test/Day cube");
    // This falls in the wait after the loop, when nothing is blending, so the cycle itself must be
    // what refuses. The second slot keeps rain, the entry that follows day.
    b.Blend(2, false);
    EXPECT_EQ(b.blendMaterial()->getTexture("_Tex2"), "Test/Rain cube")
        << "a cycling blender refuses requests";
}

TEST_F(SkyboxBlenderTest, CyclingWithoutLoopEndsOnTheLastEntry) {
    auto& b = blender();
    b.loop = false;
    b.Blend(false, false);
    // Six seconds cover two blends and the default wait between them.
    stepSeconds(6);
    EXPECT_EQ(b.CurrentIndex(), 2);
    EXPECT_FALSE(b.IsBlending());
    b.Blend(0, false);
    stepSeconds(2.1);
    EXPECT_EQ(b.CurrentIndex(), 0) << "the ended cycle no longer holds the blender";
}

TEST_F(SkyboxBlenderTest, AOnePassBlendMovesOneEntryOnly) {
    auto& b = blender();
    b.Blend(true, false);
    // Long enough for a second blend to have started, had the pass gone on like a cycle.
    stepSeconds(5);
    EXPECT_EQ(b.CurrentIndex(), 1);
    EXPECT_FALSE(b.IsBlending());
}

TEST_F(SkyboxBlenderTest, ReflectionsWaitForTheProbeThenFollowTheSky) {
    auto& o = make("Sky");
    auto& b = o.add<SkyboxBlender>();
    b.skyboxMaterials = {material("Test/Day"), material("Test/Rain")};
    b.updateReflections = true;
    // The first material is not made the skybox here, so the test supplies the sky for the probe
    // to capture.
    engine.render().skybox = material("Test/Day");
    // Added after the blender, so the hook asks for the blend in the same start pass, right after
    // the blender's own start and before the probe has captured anything.
    o.add<StartHook>().onStart = [&] { b.Blend(1, false); };
    stepFrames(1);
    EXPECT_EQ(blendFactor(b), 0) << "nothing moves until the probe has captured the sky once";
    // The test never adds a probe: the blender does so itself when reflections are on.
    auto probe = o.get<ReflectionProbe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->cullingMask, 0);
    EXPECT_EQ(probe->mode, ReflectionProbeMode::Realtime);
    EXPECT_EQ(probe->refreshMode, ReflectionProbeRefreshMode::ViaScripting);
    EXPECT_EQ(probe->timeSlicing, ReflectionProbeTimeSlicing::NoTimeSlicing);
    EXPECT_EQ(engine.render().defaultReflectionMode, DefaultReflectionMode::Custom);
    ASSERT_TRUE(b.reflectionCubemap());
    EXPECT_EQ(b.reflectionCubemap()->size, probe->resolution);
    EXPECT_EQ(b.reflectionCubemap()->format, TextureFormat::RGBAHalf);
    EXPECT_TRUE(b.reflectionCubemap()->mipmaps);
    stepFrames(1);
    EXPECT_GT(blendFactor(b), 0);

    // Each refresh (one frame in six) copies what the probe rendered at the
    // refresh before, so the reflection trails the sky by up to twelve frames.
    stepSeconds(1);
    ASSERT_EQ(engine.render().customReflection, b.reflectionCubemap());
    ASSERT_TRUE(b.reflectionCubemap()->capturedSky);
    // The cubemap holds the sky's values as they were when captured. If it pointed at the live
    // material, both factors would be equal and the next check would fail.
    const float reflected = b.reflectionCubemap()->capturedSky->getFloat("_BlendCubemaps");
    EXPECT_LT(reflected, blendFactor(b));
    // At the default 0.5 a second, 0.1 of the factor is 0.2 s of blending, the most the reflection
    // may trail.
    EXPECT_GT(reflected, blendFactor(b) - 0.1f);
    EXPECT_EQ(b.reflectionCubemap()->capturedSky->getTexture("_Tex2"), "Test/Rain cube");
    stepSeconds(1.2);
    EXPECT_EQ(b.CurrentIndex(), 1);
    // The live factor is back at 0 by now, but the reflection keeps a capture from the last
    // moments of the blend, when rain was nearly all that showed.
    EXPECT_GT(b.reflectionCubemap()->capturedSky->getFloat("_BlendCubemaps"), 0.9f);
}

TEST_F(SkyboxBlenderTest, RefreshesComeEveryFewFramesForReflectionsAndEveryFrameForLightingAlone) {
    struct Case {
        bool lighting;
        bool reflections;
        int environmentUpdates;  // over 30 frames of a blend
        int probeRenders;
    };
    // With lighting alone the frame counter is never reset: after the first five
    // frames every frame refreshes. Reflections reset it: one frame in six.
    const Case cases[] = {{true, false, 25, 0}, {false, true, 0, 5}, {false, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lighting " << c.lighting << ", reflections " << c.reflections);
        auto& o = make("Sky");
        auto& b = o.add<SkyboxBlender>();
        b.skyboxMaterials = {material("Test/Day"), material("Test/Rain")};
        b.updateLighting = c.lighting;
        b.updateReflections = c.reflections;
        // Lets the probe make its first capture before the counting starts, so that render is not
        // taken for a refresh.
        stepFrames(3);
        b.Blend(1, false);
        // The counters are running totals, and this one belongs to the engine and outlives each
        // blender, so the cases compare differences. Without reflections there is no probe, and
        // its count is taken as 0.
        const int updatesBefore = engine.render().environmentUpdates;
        auto probe = o.get<ReflectionProbe>();
        const int rendersBefore = probe ? probe->completedRenders() : 0;
        stepFrames(30);
        EXPECT_EQ(engine.render().environmentUpdates - updatesBefore, c.environmentUpdates);
        EXPECT_EQ(probe ? probe->completedRenders() - rendersBefore : 0, c.probeRenders);
        o.destroy();
        stepFrames(1);
    }
}

TEST_F(SkyboxBlenderTest, LeavingTheSceneRestoresTheBlendMaterial) {
    auto& b = blender(true);
    // Holds the material itself, because b must not be used once its object is destroyed.
    const auto shipped = b.blendMaterial();
    b.Blend(1, true);
    // Brings the factor to about 0.5 and the rotation to about 90 degrees, so the zeros below
    // prove a reset and not an untouched material.
    stepSeconds(1);
    b.object().destroy();
    stepFrames(1);
    EXPECT_EQ(shipped->getFloat("_BlendCubemaps"), 0);
    EXPECT_EQ(shipped->getFloat("_Rotation"), 0);
    EXPECT_EQ(shipped->getTexture("_Tex"), "Test/Day cube") << "the sky before the latest blend";
    EXPECT_EQ(sky(), shipped);
}

TEST_F(SkyboxBlenderTest, TheKeyboardHookBlendsOnSpaceAndEStopsAndResumes) {
    auto& b = blender();
    auto& hook = make("Keys").add<SpacebarClick3>();
    hook.skyboxBlender = Ref<SkyboxBlender>(b);
    // The hook looks at the keys once a frame, so the key is down for exactly one. Letting go
    // afterwards makes the second "e" a new press and not a held key.
    auto tap = [&](const char* key) {
        engine.input().pressKey(key);
        stepFrames(1);
        engine.input().releaseKey(key);
    };
    tap("space");
    stepSeconds(0.5);
    EXPECT_TRUE(b.IsBlending());
    EXPECT_TRUE(b.isRotating());
    tap("e");
    const float frozen = blendFactor(b);
    stepSeconds(1);
    EXPECT_FALSE(b.IsBlending());
    EXPECT_FALSE(b.isRotating());
    EXPECT_EQ(blendFactor(b), frozen);
    tap("e");
    EXPECT_TRUE(b.IsBlending());
    // The 0.5 s before the stop and these 2 s exceed the length of a blend; the frozen second adds
    // nothing. The index ends at 2, so space skips rain.
    stepSeconds(2);
    EXPECT_EQ(b.CurrentIndex(), 2);
}

// Built on the plain engine fixture, without the game's assets or the test skies, so each test
// supplies its own materials.
class SkyboxBlenderWithoutAssetsTest : public testing_support::EngineFixture {};

TEST_F(SkyboxBlenderWithoutAssetsTest, AMissingBlendMaterialGivesTheReimportWarningNotACrash) {
    presentation::registerPresentationComponents();
    auto day = std::make_shared<Material>("Day");
    auto rain = std::make_shared<Material>("Rain");
    auto& b = make("Sky").add<SkyboxBlender>();
    b.skyboxMaterials = {day, rain};
    b.makeFirstMaterialSkybox = true;
    b.updateLighting = true;
    stepFrames(1);
    // Compares the whole list: one warning and no other, even with lighting updates on.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"Can't find Skybox Blend Material in resources. Please re-import!"});
    log.clear();
    b.Blend(1, true);
    b.Blend(false, true);
    b.Cancel();
    stepSeconds(2.5);
    // One message from each of the two Blend() calls; Cancel() stays silent. The steps before it
    // outlast a full blend, so the index of 0 shows that none was running.
    EXPECT_EQ(log.count("SkyboxBlender on \"Sky\": there is no blend material, so the sky cannot change"), 2);
    EXPECT_FALSE(engine.render().skybox);
    EXPECT_EQ(b.CurrentIndex(), 0);
}

TEST_F(SkyboxBlenderWithoutAssetsTest, ShowingTheFirstMaterialOfAnEmptyListIsRefused) {
    // A bare material under the blend material's path gets the blender past that lookup, so what
    // it refuses is the empty list.
    engine.render().materials.add(std::make_shared<Material>(SkyboxBlender::kBlendMaterialPath));
    auto& b = make("Sky").add<SkyboxBlender>();
    b.makeFirstMaterialSkybox = true;
    stepFrames(1);
    EXPECT_TRUE(log.contains("You need to set a material first to make it the skybox"));
    EXPECT_FALSE(engine.render().skybox);
    b.Blend(true, false);
    EXPECT_TRUE(log.contains("SkyboxBlender on \"Sky\": the material list is empty; nothing to blend"));
}

}  // namespace
