/*
 * Drives the weather controller through a laid-out driving scene and checks the sun, sky exposure,
 * road wetness, effects, buttons and saved choice. The saved weather is applied in the first
 * frames, so a test that starts from a given choice writes the store before loadDrive(). Later
 * switches come from a pressed button or a direct call, and time is then stepped to sample a
 * change midway, just before or just after its end. Two timings underlie the numbers: light and
 * road fade over two seconds, while rain, fog, fireflies and headlights follow three seconds after
 * a switch.
 */
#include "presentation/skyboxe_blender_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/particle_system.h"
#include "engine/saved_store.h"
#include "presentation/weather_fixture.h"

using namespace engine;
using testing_support::WeatherFixture;

namespace {

// The parse result is not checked, so pass only well-formed colour text.
Color hex(const char* text) {
    Color c;
    Color::parseHex(text, c);
    return c;
}

void expectColourNear(const Color& a, const Color& b, float tolerance) {
    EXPECT_NEAR(a.r, b.r, tolerance);
    EXPECT_NEAR(a.g, b.g, tolerance);
    EXPECT_NEAR(a.b, b.b, tolerance);
    EXPECT_NEAR(a.a, b.a, tolerance);
}

class WeatherTest : public WeatherFixture {};

TEST_F(WeatherTest, TheFirstWeatherShowsAtOnceAndTheNextFadesOverTwoSeconds) {
    loadDrive();
    stepFrames(3);
    // The fallback of -1 tells a stored day, which is 0, from a key that was never written.
    EXPECT_EQ(Prefs::getInt("Weather", -1), 0);
    EXPECT_EQ(sun().color, hex("#FFF4E5"));
    EXPECT_FLOAT_EQ(sun().intensity, 1.1f);
    EXPECT_FALSE(sun().shadows);
    EXPECT_FLOAT_EQ(exposure(), 1.1f);
    EXPECT_EQ(roadWetness(), 0) << "the laid-out 0.25 dries at once";
    EXPECT_TRUE(shown("SunSource"));
    EXPECT_TRUE(shown("Fog")) << "the first weather's delay is 0";
    EXPECT_FALSE(shown("Rain"));
    EXPECT_TRUE(shown("DaySelected"));
    EXPECT_FALSE(shown("DayLocked")) << "child 1 of every weather button is hidden at creation";
    EXPECT_FALSE(shown("RainLocked"));
    EXPECT_FALSE(interactable("DayButton"));
    EXPECT_TRUE(interactable("RainButton"));
    EXPECT_TRUE(interactable("NightButton"));
    // The first switch runs without delays, so this shows that the controller put its normal
    // timing back for the switches that follow.
    EXPECT_FLOAT_EQ(controller().rainDelay, 3) << "the normal durations are back";

    ASSERT_TRUE(press("RainButton"));
    EXPECT_EQ(Prefs::getInt("Weather", -1), 1);
    EXPECT_TRUE(shown("RainSelected"));
    EXPECT_FALSE(shown("DaySelected"));
    EXPECT_FALSE(shown("Fog"));
    stepSeconds(1);
    // Halfway through the two-second fade the light should be (1.1 + 0.6) / 2 = 0.85. The
    // tolerance of 0.02 allows for about two frames of drift, as one frame moves the road wetness
    // by 1/120.
    EXPECT_NEAR(sun().intensity, (1.1f + 0.6f) / 2, 0.02f);
    EXPECT_NEAR(exposure(), (1.1f + 0.7f) / 2, 0.02f);
    EXPECT_NEAR(roadWetness(), 0.5f, 0.02f);
    EXPECT_FALSE(interactable("DayButton")) << "every button waits for the fade";
    EXPECT_FALSE(interactable("NightButton"));
    // The extra 0.05 s is three frames past the end of the fade, so the values have landed and can
    // be compared exactly.
    stepSeconds(1.05);
    EXPECT_EQ(sun().color, hex("#9AA3AD"));
    EXPECT_FLOAT_EQ(sun().intensity, 0.6f);
    EXPECT_FLOAT_EQ(exposure(), 0.7f);
    EXPECT_EQ(roadWetness(), 1);
    EXPECT_TRUE(interactable("DayButton"));
    // The button of the weather on show stays off after the fade; the other two come back.
    EXPECT_FALSE(interactable("RainButton"));
    EXPECT_TRUE(interactable("NightButton"));
}

TEST_F(WeatherTest, RainTakesTheRoadFromItsCurrentWetnessToWetOverTwoSeconds) {
    loadDrive();
    stepFrames(3);
    // The start has already dried the road to 0, so a value is set by hand to show that the fade
    // begins from the current wetness: 0.4 + 0.6 / 2 = 0.7 after one second, where a fade from 0
    // would read 0.5.
    material("Fixture/Road")->setFloat("_WetBlend", 0.4f);
    controller().SetRainSkybox();
    stepSeconds(1);
    EXPECT_NEAR(roadWetness(), 0.7f, 0.02f);
    // At 1.95 s the road is at about 0.985, still short of wet; the next 0.1 s crosses the end.
    stepSeconds(0.95);
    EXPECT_LT(roadWetness(), 1);
    stepSeconds(0.1);
    EXPECT_EQ(roadWetness(), 1);
}

TEST_F(WeatherTest, DayWithinThreeSecondsOfRainKeepsTheRainAwayAndBringsFogThreeSecondsLater) {
    loadDrive();
    stepFrames(3);
    controller().SetRainSkybox();
    // The rain switch's own effects would be due 1.5 s after the switch to day, well inside the
    // five seconds watched below.
    stepSeconds(1.5);
    controller().SetDaySkybox();
    const double daySwitch = Time::time();
    double fogAt = -1;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        stepFrames(1);
        ASSERT_FALSE(shown("Rain")) << "at " << Time::time();
        // Keeps the first frame that shows fog, with -1 meaning not yet. Fog left over from the
        // rain switch would appear after 1.5 s and fail the check for 3 s.
        if (fogAt < 0 && shown("Fog")) fogAt = Time::time();
    }
    EXPECT_NEAR(fogAt - daySwitch, 3.0, 1.0 / 60 + 1e-6);
}

TEST_F(WeatherTest, NightBringsHeadlightsAndFirefliesAfterThreeSeconds) {
    loadDrive();
    stepFrames(3);
    controller().SetRainSkybox();
    // Waits past the three-second delay so that rain and fog are up and the night switch has
    // something to hide.
    stepSeconds(3.5);
    ASSERT_TRUE(shown("Rain"));
    controller().SetNightSkybox();
    EXPECT_FALSE(shown("Rain"));
    EXPECT_FALSE(shown("Fog"));
    // Ambient light and mountain colour change with the switch itself, so they are read before any
    // frame is stepped.
    expectColourNear(engine.render().ambientLight, {168 / 255.0f, 168 / 255.0f, 168 / 255.0f, 1 / 255.0f},
                     1e-6f);
    EXPECT_EQ(material("Fixture/Mountain")->getColor("_Color"), hex("#2E3440"));
    // The steps of 2.95 s and 0.1 s bracket the three-second delay, so effects that come early or
    // late both fail.
    stepSeconds(2.95);
    EXPECT_FALSE(shown("HeadlightL"));
    EXPECT_FALSE(shown("Fireflies"));
    EXPECT_TRUE(shown("HeadlightOnButton"));
    stepSeconds(0.1);
    EXPECT_TRUE(shown("HeadlightL"));
    EXPECT_TRUE(shown("HeadlightR"));
    EXPECT_TRUE(shown("Fireflies"));
    EXPECT_TRUE(find("Fireflies")->get<ParticleSystem>()->isEmitting());
    EXPECT_TRUE(shown("HeadlightOffButton"));
    EXPECT_FALSE(shown("HeadlightOnButton"));
    EXPECT_EQ(sun().color, hex("#3B4A7A"));

    ASSERT_TRUE(press("HeadlightOffButton"));
    EXPECT_FALSE(shown("HeadlightL"));
    EXPECT_TRUE(shown("HeadlightOnButton"));
}

TEST_F(WeatherTest, TheSavedWeatherIsShownWhenTheSceneStarts) {
    // One saved value and the scene it should produce. savedAfter is the number in the store
    // afterwards, which also shows that saved text is replaced by 0.
    struct Case {
        const char* label;
        std::function<void(SavedStore&)> save;
        bool rain, fireflies;
        int savedAfter;
        float intensity;
    };
    const Case cases[] = {
        {"rain", [](SavedStore& s) { s.setInt("Weather", 1); }, true, false, 1, 0.6f},
        {"night", [](SavedStore& s) { s.setInt("Weather", 2); }, false, true, 2, 0.25f},
        {"text from a weather panel reads as day", [](SavedStore& s) { s.setString("Weather", "night"); },
         false, false, 0, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The store carries over from one round to the next, so each case overwrites the same key
        // before the scene is loaded again.
        c.save(engine.store());
        loadDrive();
        stepFrames(3);
        EXPECT_EQ(shown("Rain"), c.rain);
        EXPECT_EQ(shown("Fireflies"), c.fireflies);
        EXPECT_EQ(engine.store().getInt("Weather", -1), c.savedAfter);
        EXPECT_FLOAT_EQ(sun().intensity, c.intensity) << "the light lands at once";
        // Unlike the light, the sky takes its two seconds even at the start, so the index is read
        // only after 2.1 s.
        stepSeconds(2.1);
        EXPECT_EQ(find("Sky")->get<SkyboxBlender>()->CurrentIndex(), c.savedAfter)
            << "the sky blends at its own speed";
    }
}

TEST_F(WeatherTest, ASavedWeatherOfFiveLogsWrongInputAndLeavesTheSceneAsLaidOut) {
    engine.store().setInt("Weather", 5);
    loadDrive();
    // Taken before any frame runs, so it is the layout's own colour to compare with later.
    const Color laidOut = sun().color;
    stepSeconds(1);
    EXPECT_EQ(log.count("Wrong Input"), 1);
    EXPECT_EQ(engine.store().getInt("Weather", -1), 5);
    EXPECT_EQ(sun().color, laidOut);
    EXPECT_TRUE(sun().shadows);
    EXPECT_FALSE(shown("SunSource"));
    EXPECT_FALSE(shown("Fog"));
    EXPECT_FALSE(shown("DaySelected"));
    EXPECT_TRUE(interactable("DayButton"));
    // Switching to day would have dried the road to 0, so the laid-out 0.25 shows that no weather
    // was applied.
    EXPECT_FLOAT_EQ(roadWetness(), 0.25f);
    EXPECT_EQ(find("Sky")->get<SkyboxBlender>()->CurrentIndex(), 0);
}

TEST_F(WeatherTest, WithoutARoadMaterialTheSwitchStillGivesBackTheButtonsAndTheFades) {
    loadDrive();
    // Cleared after loading but before the first frame, so the very first switch already runs
    // without the material.
    controller().roadMaterial = nullptr;
    stepFrames(3);
    EXPECT_TRUE(interactable("RainButton"));
    ASSERT_TRUE(press("RainButton"));
    EXPECT_TRUE(interactable("NightButton"));
    EXPECT_FALSE(interactable("RainButton"));
    stepSeconds(1);
    // If the durations had stayed at zero, the light would already read 0.6 here, not the midpoint
    // 0.85.
    EXPECT_NEAR(sun().intensity, 0.85f, 0.02f) << "the second switch fades: the durations came back";
}

TEST_F(WeatherTest, TheFirstControllerStaysTheInstanceUntilItIsGone) {
    loadDrive();
    // The handle turns empty once its object is gone, which is how the end of the first controller
    // is seen after the reload.
    auto first = Ref<Skyboxe_BlenderController>(controller());
    EXPECT_EQ(Skyboxe_BlenderController::instance, first);
    make("Second").add<Skyboxe_BlenderController>();
    EXPECT_EQ(Skyboxe_BlenderController::instance, first);
    loadDrive();
    EXPECT_FALSE(first);
    EXPECT_EQ(Skyboxe_BlenderController::instance, Ref<Skyboxe_BlenderController>(controller()));

    // A scene without a controller must leave the instance empty, not pointing at the one just
    // unloaded.
    loadLayout(R"({"objects": [{"name": "Menu"}]})", "Menu");
    ASSERT_FALSE(Skyboxe_BlenderController::instance);
    const Color ambient = engine.render().ambientLight;
    const int saved = engine.store().getInt("Weather", -1);
    // What an empty handle's dereference answers with in a release build.
    engine::detachedStandIn<Skyboxe_BlenderController>().SetNightSkybox();
    // Four seconds outlast the three-second delay, so anything the call had put off would have run
    // before the comparison.
    stepSeconds(4);
    EXPECT_EQ(engine.store().getInt("Weather", -1), saved) << "a detached controller changes nothing";
    EXPECT_EQ(engine.render().ambientLight, ambient);
}

}  // namespace
