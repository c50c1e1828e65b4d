/*
 * Runs the game's scenes in a headless-style engine and checks that they load, hand over to each
 * other and keep what must outlive a load. The fixture registers the component types and then the
 * build list, and each test loads a scene with loadNow, which switches at once, or through a
 * button press, whose pending load the fixture applies. Frames and seconds are stepped by hand, so
 * timing is exact. Error checks read the captured log, which collects over the whole test unless
 * it is cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/components.h"
#include "engine/camera.h"
#include "menus/selection.h"
#include "platform/settings.h"
#include "shell/dont_destroy_on_load.h"
#include "shell/plugin_manager.h"
#include "shell/scene_names.h"
#include "shell/splash.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

EngineOptions withAssets() {
    EngineOptions options;
    options.assetDir = COACHLINE_ASSET_DIR;
    return options;
}

class ShellScenesTest : public EngineFixture {
  protected:
    // The asset folder has to reach the engine's constructor, which runs in the base class, so it
    // is passed as options. The build list is read here so that tests can load scenes by name or
    // position.
    ShellScenesTest() : EngineFixture(withAssets()) {
        app::registerAllComponents();  // the game's scenes name components of every layer
        EXPECT_TRUE(engine.scenes().loadBuildList(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" /
                                                  "build.json"));
    }
    const std::string& activeName() { return engine.scenes().active().name(); }
    std::string errors() const { return ::testing::PrintToString(log.texts(LogLevel::Error)); }
};

TEST_F(ShellScenesTest, TheListStartsWithStartUpThenSplashAndHoldsEverySceneTheGameMovesTo) {
    auto& list = engine.scenes();
    EXPECT_EQ(list.buildIndexOf(scenes::kStartup), scenes::kStartupPosition);
    EXPECT_EQ(list.buildIndexOf(scenes::kSplash), scenes::kSplashPosition);
    // A transition may start from a screen that is no scene of its own; such a name has no build
    // index to check.
    auto isScreen = [](std::string_view name) {
        return std::ranges::find(scenes::kScreensOutsideTheList, name) !=
               std::end(scenes::kScreensOutsideTheList);
    };
    for (const scenes::Transition& t : scenes::kTransitions) {
        SCOPED_TRACE(::testing::Message() << t.from << " " << t.operation << " -> " << t.to);
        if (!isScreen(t.from)) {
            EXPECT_GE(list.buildIndexOf(t.from), 0);
        }
        // Reload and quit stand in the target column without naming a scene, so they are left out
        // of the lookup.
        if (t.to != scenes::kReload && t.to != scenes::kQuit) {
            EXPECT_GE(list.buildIndexOf(t.to), 0);
        }
    }
}

TEST_F(ShellScenesTest, EverySceneLoadsWithoutALayoutErrorAndHasACamera) {
    const auto& list = engine.scenes().buildList();
    // Pins the size of the build list: adding or removing a scene means changing this number too.
    ASSERT_EQ(list.size(), 23u);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        SCOPED_TRACE(list[static_cast<size_t>(i)].name);
        // The log is emptied for each scene so that a layout error is reported under the scene
        // that caused it.
        log.clear();
        ASSERT_TRUE(engine.scenes().loadNow(i));
        // Name and camera are checked before any frame runs, because a scene may move on by
        // itself: the start-up scene is gone after one frame.
        EXPECT_EQ(activeName(), list[static_cast<size_t>(i)].name);
        EXPECT_TRUE(Camera::main());
        stepFrames(2);
        // The services of the start-up scene may complain about a run without settings; layouts may not.
        EXPECT_FALSE(log.containsSubstring("Scene file")) << errors();
    }
}

TEST_F(ShellScenesTest, BothSpellingsOfTheMainMenuLoadTheSameScene) {
    ASSERT_TRUE(engine.scenes().loadNow(scenes::kMainmenu));
    EXPECT_EQ(activeName(), "MainMenu");
    int viaDrivingSpelling = engine.scenes().active().buildIndex();
    ASSERT_TRUE(engine.scenes().loadNow(scenes::kMainMenu));
    // Comparing build indices shows that both names lead to one entry of the list, not to two
    // scenes with the same name.
    EXPECT_EQ(engine.scenes().active().buildIndex(), viaDrivingSpelling);
}

TEST_F(ShellScenesTest, StartUpMovesOnToTheSplashAndKeepsThePluginManager) {
    ASSERT_TRUE(engine.scenes().loadNow(scenes::kStartupPosition));
    stepFrames(1);
    EXPECT_EQ(activeName(), scenes::kSplash);
    Ref<GameObject> plugins = find("PluginManager");
    ASSERT_TRUE(plugins);
    // The object has left its own scene for the persistent one, which is why it is still found
    // after the splash has replaced start-up.
    EXPECT_EQ(plugins->scene(), &engine.scenes().persistent());
    EXPECT_TRUE(plugins->activeInHierarchy());
    EXPECT_EQ(errorCount(), 0) << errors();
}

TEST_F(ShellScenesTest, SplashShowsItsLoadingPanelAfterFiveSecondsOfGameTime) {
    ASSERT_TRUE(engine.scenes().loadNow(scenes::kSplash));
    // The panel starts hidden and is found only because the fixture's find includes inactive
    // objects by default.
    Ref<GameObject> panel = find("loadingpanel");
    ASSERT_TRUE(panel);
    // Game time adds up to 2 s here, stays at 2 s through the 10 s with a time scale of 0, reaches
    // 4.9 s after the next step and 5.1 s after the last, so the panel must appear between the
    // last two checks.
    stepSeconds(2);
    engine.clock().setTimeScale(0);
    stepSeconds(10);
    EXPECT_FALSE(panel->activeSelf()) << "the wait runs in game time";
    engine.clock().setTimeScale(1);
    stepSeconds(2.9);
    EXPECT_FALSE(panel->activeSelf());
    stepSeconds(0.2);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(ShellScenesTest, SplashButtonsGoOnAndOpenThePrivacyPolicy) {
    ASSERT_TRUE(engine.scenes().loadNow(scenes::kSplash));
    Ref<Splash> splash = SceneManager::findObjectOfType<Splash>();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(press("PrivacyPolicy"));
    EXPECT_EQ(log.count("No privacy-policy address is set (links.privacyPolicy); nothing is opened"), 1);
    platform::Settings settings;
    settings.links.privacyPolicy = "https://coachline.example/privacy-policy";
    // The settings change after the splash has loaded, so the second press passes only if the
    // address is looked up at the press and not when the scene starts.
    auto installed = platform::Settings::install(settings);
    EXPECT_TRUE(press("PrivacyPolicy"));
    EXPECT_EQ(log.count("Opening https://coachline.example/privacy-policy"), 1);
    EXPECT_TRUE(press("Play"));
    // No frame is needed before this check: press has already applied the load the button asked
    // for.
    EXPECT_EQ(activeName(), scenes::kDailyReward);
}

TEST_F(ShellScenesTest, KeeperObjectsSurviveALoad) {
    struct Case {
        const char* type;
        int framesBeforeLoad;  // a plug-in manager keeps its object before its scene's first frame
    };
    const Case cases[] = {{"PluginManager", 0}, {"DontDestroyOnLoad", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Keeper carries the component under test and has a child, while Other has neither; the
        // load must remove Other and leave Keeper with its child.
        loadLayout(
            std::string(R"({"objects": [{"name": "Other"}, {"name": "Keeper", "components": [{"type": ")") +
            c.type + R"("}], "children": [{"name": "Part"}]}]})");
        stepFrames(c.framesBeforeLoad);
        Ref<GameObject> keeper = find("Keeper");
        Ref<GameObject> other = find("Other");
        ASSERT_TRUE(engine.scenes().loadNow(scenes::kGarage));
        // A Ref turns false once its object is gone, so the one taken before the load can be
        // tested after it.
        EXPECT_FALSE(other);
        ASSERT_TRUE(keeper);
        EXPECT_TRUE(keeper->activeInHierarchy());
        EXPECT_TRUE(find("Part"));
        // Without this the surviving Keeper would still be there when the next case looks up an
        // object of the same name.
        keeper->destroy();
        stepFrames(1);
    }
    EXPECT_EQ(errorCount(), 0) << errors();
}

TEST_F(ShellScenesTest, SelectionFieldsStartAtZeroAndOutliveSceneLoads) {
    int* const fields[] = {&LevelSelectionoffroad::LevelNo, &LevelSelectionDay::LevelNo,
                           &LevelSelectionParking::LevelNo, &LevelSelectionRacing::LevelNo,
                           &LevelSelection::LevelNo,        &Vehicalselection::_index,
                           &Vehicalselectionoffroad::_index};
    for (int* f : fields) EXPECT_EQ(*f, 0);
    int value = 1;
    // Each field gets its own value, 1 to 7, so two fields that shared storage would show up as a
    // wrong number below.
    for (int* f : fields) *f = value++;
    engine.scenes().loadNow(scenes::kLevel);
    engine.scenes().loadNow(scenes::kGameplayOffroad);
    engine.scenes().reload();
    // A reload is only requested by the line above; outside a frame it has to be applied by hand.
    engine.scenes().applyPending();
    value = 1;
    for (int* f : fields) EXPECT_EQ(*f, value++);
    for (int* f : fields) *f = 0;  // the fields are process-wide: leave them as a launch finds them
}

}  // namespace
