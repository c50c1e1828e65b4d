// The menus walk the game's transition table row by row: every row that
// starts on a menu screen reaches its scene after its wait, and not before.

#include <map>
#include <string>

#include "engine/scene_manager.h"
#include "menus/menus_fixture.h"
#include "shell/scene_names.h"

using namespace engine;
using testing_support::MenusFixture;

namespace {

// The scene that hosts a screen named in the table.
std::string_view hostScene(std::string_view screen) {
    if (screen == scenes::kIntro) return scenes::kIntroScene;
    if (screen == scenes::kOffroadGarage) return scenes::kOffroadGarageScene;
    if (screen == scenes::kWeatherScreen) return scenes::kWeatherScene;
    return screen;
}

// The controller type on each menu scene.
const std::map<std::string_view, const char*> kControllers = {
    {scenes::kSplash, "Splash"},
    {scenes::kIntroScene, "MainAnim"},
    {scenes::kDailyReward, "DailyReward"},
    {scenes::kMainMenu, "MainMenu"},
    {scenes::kProfile, "PlayerData"},
    {scenes::kGarage, "Vehicalselection"},
    {scenes::kOffroadGarageScene, "Vehicalselectionoffroad"},
    {scenes::kMode, "ModeScript"},
    {scenes::kWeatherScene, "WeatherSelection"},
    {scenes::kLevel, "LevelSelectionoffroad"},
    {scenes::kLevelDay, "LevelSelectionDay"},
    {scenes::kLevelParking, "LevelSelectionParking"},
    {scenes::kLevelRace, "LevelSelectionRacing"},
    {scenes::kLevelClassicCity, "LevelSelectionClassicCity"},
    {scenes::kLevelOffroadMode, "LevelSelectionOffroadMode"},
};

class TransitionTableTest : public MenusFixture {
  protected:
    // What the player does for a row whose operation is a description, not an operation's name.
    void act(const char* controller, std::string_view operation) {
        if (operation == "skip") {
            stepSeconds(5.1);
            ASSERT_TRUE(call(controller, "skipbtnfun"));
        } else if (operation == "weather choice") {
            ASSERT_TRUE(call(controller, "SelectLevel", 0));
            stepSeconds(4.1);
            ASSERT_TRUE(call(controller, "Dayweather"));
        } else if (operation == "level pick") {
            ASSERT_TRUE(call(controller, "SelectLevel", 0));
        } else if (operation != "start") {
            ASSERT_TRUE(call(controller, operation)) << operation;
        }
    }
};

TEST_F(TransitionTableTest, EveryMenuRowReachesItsSceneAfterItsWait) {
    int rows = 0;
    for (const scenes::Transition& t : scenes::kTransitions) {
        const std::string_view from = hostScene(t.from);
        auto controller = kControllers.find(from);
        // Start-up and the driving scenes have tests of their own; a quit ends the engine's frames, so the
        // main menu's test covers it.
        if (controller == kControllers.end() || t.to == scenes::kQuit) continue;
        SCOPED_TRACE(std::string(t.from) + " " + std::string(t.operation) + " -> " + std::string(t.to));
        ++rows;
        open(from);
        act(controller->second, t.operation);
        if (t.after > 0) {
            stepSeconds(t.after - 0.1);
            EXPECT_EQ(sceneName(), from);
        }
        // A background load takes a few frames of its own.
        for (int frame = 0; frame < 60 && sceneName() == from; ++frame) stepFrames(1);
        EXPECT_EQ(engine.scenes().buildIndexOf(sceneName()), engine.scenes().buildIndexOf(t.to));
    }
    EXPECT_EQ(rows, 37);
}

}  // namespace
