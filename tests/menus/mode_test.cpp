/*
 * Checks the screens between the garage and the level lists: the mode screen, and the weather
 * screen that leads on to the route levels. Both hide their buttons under a loading cover for four
 * seconds, so the tests step 3.9 or 4.1 s to stand on either side of it. Outcomes are read from
 * the active scene, the store and the log.
 */
#include "engine/prefs.h"
#include "menus/menus_fixture.h"
#include "platform/settings.h"
#include "shell/scene_names.h"

using namespace engine;
using testing_support::MenusFixture;

namespace {

class ModeTest : public MenusFixture {};

TEST_F(ModeTest, TheModeButtonsAppearAfterTheInterstitialPause) {
    Prefs::setInt("TotalCash", 42);
    open(scenes::kMode);
    EXPECT_EQ(textOf("totalCoins"), "42");
    EXPECT_TRUE(shown("loadingpanel"));
    EXPECT_FALSE(shown("modepanel"));
    stepSeconds(3.9);
    EXPECT_FALSE(shown("modepanel"));
    stepSeconds(0.2);
    EXPECT_FALSE(shown("loadingpanel"));
    EXPECT_TRUE(shown("modepanel"));
    EXPECT_TRUE(playing("modesound"));
}

TEST_F(ModeTest, EachModeLeadsToItsLevelScreenSomeAfterASecond) {
    struct Case {
        const char* control;
        std::string_view scene;
        double after;
    };
    // The last column is the wait in seconds between the press and the scene change; 0 means that
    // the new scene must be active right after the press.
    const Case cases[] = {{"DaymodeButton", scenes::kLevelDay, 0},
                          {"offroadmodeButton", scenes::kLevel, 1},
                          {"RacingmodeButton", scenes::kLevelRace, 1},
                          {"parkingmodeButton", scenes::kLevelParking, 0},
                          {"BackButton", scenes::kGarage, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        open(scenes::kMode);
        stepSeconds(4.1);
        ASSERT_TRUE(press(c.control));
        // For a wait of 1 the mode screen must still be active at 0.9 s, and the next scene by 1.1
        // s.
        if (c.after > 0) {
            stepSeconds(c.after - 0.1);
            EXPECT_EQ(sceneName(), scenes::kMode);
            stepSeconds(0.2);
        }
        EXPECT_EQ(sceneName(), c.scene);
    }
}

TEST_F(ModeTest, TheOtherGameButtonOpensItsStorePage) {
    platform::Settings settings;
    settings.links.otherGame = "https://example.test/other";
    auto installed = platform::Settings::install(settings);
    open(scenes::kMode);
    // Pressed in the screen's first second, and the page opens at once.
    ASSERT_TRUE(press("Addbtn"));
    EXPECT_EQ(log.count("Opening https://example.test/other"), 1);
}

class WeatherScreenTest : public MenusFixture {};

TEST_F(WeatherScreenTest, AWeatherIsSavedAsTextAndLeadsToTheRouteLevels) {
    const std::pair<const char*, const char*> cases[] = {
        {"DayButton", "day"}, {"NightButton", "night"}, {"RainButton", "rain"}};
    for (const auto& [control, weather] : cases) {
        SCOPED_TRACE(control);
        open(scenes::kWeatherScene);
        EXPECT_TRUE(shown("loadingpanel"));
        stepSeconds(4.1);
        EXPECT_TRUE(shown("modepanel"));
        EXPECT_TRUE(playing("modesound"));
        ASSERT_TRUE(press(control));
        // The choice is already in the store when the level screen is active.
        EXPECT_EQ(Prefs::getString("Weather"), weather);
        EXPECT_EQ(sceneName(), scenes::kLevel);
    }
    open(scenes::kWeatherScene);
    ASSERT_TRUE(press("BackButton"));
    EXPECT_EQ(sceneName(), scenes::kMode);
}

}  // namespace
