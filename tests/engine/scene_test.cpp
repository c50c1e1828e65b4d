/*
 * Tests how scenes come to life from JSON: text becomes objects, components and bound fields, and
 * button presses reach component operations by name. A small component with one field of each
 * common kind serves as the target, and its registration has to precede any layout that mentions
 * it. The later tests write a list of scene files to a temporary folder and load from it at once,
 * at a frame's end or in the background. They watch which objects live on by holding references
 * across the load, which test false once their object is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Target for layout binding. The strings in a layout must match what describe registers, so
// renaming a member or an operation here also means changing the JSON and the expected error texts
// below.
class LevelBoard : public Component {
    COACHLINE_COMPONENT(LevelBoard)
  public:
    Ref<GameObject> completepanel;
    LayoutList<GameObject> levels;
    Ref<Text> title;
    float speed = 1;
    std::vector<int> prices;
    // Starts at -1 so that a press that never arrives can't be mistaken for picking level 0.
    int picked = -1;
    int completed = 0;

    void complete() { ++completed; }
    void levelselect(int level) { picked = level; }

    static void describe(Layout<LevelBoard>& l) {
        l.field(COACHLINE_FIELD(LevelBoard, completepanel));
        // A shorter list is an error of its own. That is why the layouts that test some other
        // mistake still pass "A" three times: the one name fills three slots and keeps this error
        // out of their logs.
        l.field(COACHLINE_FIELD(LevelBoard, levels)).atLeast(3);
        l.field(COACHLINE_FIELD(LevelBoard, title));
        l.field(COACHLINE_FIELD(LevelBoard, speed));
        l.field(COACHLINE_FIELD(LevelBoard, prices));
        l.op("complete", &LevelBoard::complete);
        l.op("levelselect", &LevelBoard::levelselect);
    }
};

// Keeps its object across scene loads, the way the service objects do.
class Keeper : public Component {
    COACHLINE_COMPONENT(Keeper)
  protected:
    // Marking happens while the scene is still waking its objects, so the set being walked can
    // change underneath the walk. A later test depends on this timing.
    void awake() override { Engine::current().scenes().markPersistent(object()); }
};

// Covers both ways to write a click handler: an object with "call" and "arg", which passes 2 to
// levelselect, and a bare string for an operation without an argument. It also names an inactive
// object, which must still be bound.
const char* kBoardLayout = R"({
  "objects": [
    {"name": "Controller", "components": [{"type": "LevelBoard", "completepanel": "completepanel",
        "levels": ["levels0", "levels1", "levels2"], "title": "Title", "speed": 2.5, "prices": [0, 500]}]},
    {"name": "completepanel", "active": false},
    {"name": "levels0"}, {"name": "levels1"}, {"name": "levels2"},
    {"name": "Title", "components": [{"type": "Text", "text": "Pick a level"}]},
    {"name": "Play", "components": [{"type": "Button", "onClick": [{"call": "LevelBoard.levelselect", "arg": 2}]}]},
    {"name": "Done", "components": [{"type": "Button", "onClick": ["LevelBoard.complete"]}]}
  ]
})";

// Asks for a scene load from inside a frame.
class Loader : public Component {
    COACHLINE_COMPONENT(Loader)
  public:
    // Static because the component is destroyed together with its scene, before the test gets to
    // read the result.
    static inline bool sawOldScene = false;

  protected:
    void update() override {
        Engine::current().scenes().load("Garage");
        // Looks for the old scene's object straight after the request, which shows whether the
        // load waited or ran in the middle of the update.
        sawOldScene = static_cast<bool>(SceneManager::find("Boot"));
    }
};

class SceneTest : public EngineFixture {
  protected:
    // gtest builds a new fixture for each test, so these types are added to the shared registry
    // again and again; add has to accept repeats.
    SceneTest() {
        TypeRegistry::instance().add<LevelBoard>();
        TypeRegistry::instance().add<Keeper>();
    }
    // Dereferences the result directly, so call it only after loading a layout that contains a
    // LevelBoard.
    LevelBoard& board() { return *SceneManager::findObjectOfType<LevelBoard>(); }
};

TEST_F(SceneTest, FieldsBindByNameAndButtonsCallTheirOperations) {
    loadLayout(kBoardLayout);
    EXPECT_EQ(errorCount(), 0) << ::testing::PrintToString(log.texts(LogLevel::Error));
    LevelBoard& b = board();
    EXPECT_EQ(b.completepanel->name(), "completepanel");
    EXPECT_FALSE(b.completepanel->activeSelf());
    ASSERT_EQ(b.levels.size(), 3);
    EXPECT_EQ(b.levels[2]->name(), "levels2");
    EXPECT_EQ(b.levels.label(), "LevelBoard.levels");
    EXPECT_EQ(b.title->text, "Pick a level");
    EXPECT_FLOAT_EQ(b.speed, 2.5f);
    EXPECT_EQ(b.prices, (std::vector<int>{0, 500}));

    EXPECT_TRUE(press("Play"));
    EXPECT_EQ(b.picked, 2);
    EXPECT_TRUE(press("complete")) << "a button can be found by its bound operation";
    EXPECT_EQ(b.completed, 1);
    // Switching the button off blocks a press whether it is found by object name or by operation.
    // The direct call further down doesn't go through the button, so completed still rises from 1
    // to 2.
    find("Done")->get<Button>()->interactable = false;
    EXPECT_FALSE(press("Done"));
    EXPECT_FALSE(press("complete"));
    EXPECT_TRUE(call("LevelBoard", "complete"));
    EXPECT_EQ(b.completed, 2);
}

TEST_F(SceneTest, LayoutProblemsAreReportedOneLineEachAndTheSceneStillLoads) {
    struct Case {
        const char* name;
        const char* layout;
        const char* line;
    };
    const Case cases[] = {
        {"malformed", R"({"objects": [ {"name": )", "Scene file \"Bad\": malformed JSON"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "Scene file \"Bad\": object \"A\": unknown component type \"Nope\""},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "LevelBoard", "levels": ["A","A","A"], "colour": 1}]}]})",
         "Scene file \"Bad\": object \"A\", field \"LevelBoard.colour\": unknown field"},
        {"missing object",
         R"({"objects": [{"name": "A", "components": [{"type": "LevelBoard", "levels": ["A","A","A"], "completepanel": "ghost"}]}]})",
         "Scene file \"Bad\": object \"A\", field \"LevelBoard.completepanel\": no object named \"ghost\""},
        {"short list",
         R"({"objects": [{"name": "A", "components": [{"type": "LevelBoard", "levels": ["A"]}]}]})",
         "Scene file \"Bad\": object \"A\", field \"LevelBoard.levels\": the list has 1 elements; LevelBoard "
         "needs at "
         "least 3"},
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "LevelBoard", "levels": ["A","A","A"], "speed": "fast"}]}]})",
         "Scene file \"Bad\": object \"A\", field \"LevelBoard.speed\": expected a number, found \"fast\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, errors from earlier cases would add up and break the check for exactly
        // one.
        log.clear();
        loadLayout(c.layout, "Bad");
        auto errors = log.texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        // rfind with position 0 matches only at the start, so the message may carry more detail
        // after the expected text.
        EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << errors[0];
        // Even malformed JSON must leave a scene named "Bad" active, though nothing could be read
        // from it.
        EXPECT_EQ(engine.scenes().active().name(), "Bad");
    }
    // The object with the bad reference is there, with that reference empty.
    auto* b = SceneManager::findObjectOfType<LevelBoard>().get();
    ASSERT_NE(b, nullptr);
    // The last case is the one still loaded. Its "fast" was rejected, so speed keeps its initial
    // value of 1.
    EXPECT_FLOAT_EQ(b->speed, 1);
}

class BuildListTest : public SceneTest {
  protected:
    // The scene files must exist before the list is loaded. Their order in build.json gives the
    // positions: Startup 0, MainMenu 1, Garage 2. The process id in the folder name keeps test
    // processes running at the same time apart.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("coachline-scenes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        write("Startup.json", R"({"objects": [{"name": "Boot"}]})");
        write("MainMenu.json",
              R"({"objects": [{"name": "Menu"}, {"name": "Service", "components": [{"type": "Keeper"}]}]})");
        write("Garage.json", R"({"objects": [{"name": "Bus"}]})");
        write("build.json", R"({"scenes": [{"name": "Startup"}, {"name": "MainMenu"}, {"name": "Garage"}]})");
        ASSERT_TRUE(engine.scenes().loadBuildList(dir_ / "build.json"));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads the file.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    std::filesystem::path dir_;
};

TEST_F(BuildListTest, ScenesLoadByNameWithoutRegardToCaseAndByPosition) {
    EXPECT_TRUE(engine.scenes().loadNow("mainmenu"));
    EXPECT_EQ(engine.scenes().active().name(), "MainMenu");
    EXPECT_EQ(engine.scenes().buildIndexOf("MAINMENU"), engine.scenes().buildIndexOf("Mainmenu"));
    EXPECT_TRUE(engine.scenes().loadNow(2));
    EXPECT_EQ(engine.scenes().active().name(), "Garage");
    EXPECT_FALSE(engine.scenes().loadNow("Nowhere"));
    EXPECT_TRUE(log.contains("Scene \"Nowhere\" is not in the scene list; the load is skipped"));
    // Position 7 is past the three listed scenes. A refused load, by name or by position, leaves
    // Garage active.
    EXPECT_FALSE(engine.scenes().loadNow(7));
    EXPECT_EQ(engine.scenes().active().name(), "Garage");
}

TEST_F(BuildListTest, ALoadAskedDuringAFrameTakesEffectAtItsEnd) {
    engine.scenes().loadNow("Startup");
    Ref<GameObject> boot = find("Boot");
    ASSERT_TRUE(boot);
    engine.scenes().reload();
    // After the reload there is a new Boot, but the held reference belongs to the destroyed one
    // and tests false, so it has to be looked up again.
    engine.scenes().applyPending();
    EXPECT_FALSE(boot) << "outside a frame a load is immediate";
    boot = find("Boot");
    Ref<Loader> loader(make("loader").add<Loader>());
    // One frame runs Loader's update, which asks for Garage, and then carries out the load. The
    // loader's own object goes with the old scene.
    stepFrames(1);
    EXPECT_TRUE(Loader::sawOldScene) << "the old scene is still there during the frame";
    EXPECT_EQ(engine.scenes().active().name(), "Garage");
    EXPECT_FALSE(loader);
    EXPECT_FALSE(boot);
}

TEST_F(BuildListTest, PersistentObjectsSurviveLoads) {
    engine.scenes().loadNow("MainMenu");
    Ref<GameObject> service = find("Service");
    engine.scenes().loadNow("Garage");
    // A second load shows that the object stays persistent and isn't just spared once.
    engine.scenes().loadNow("Startup");
    EXPECT_TRUE(service);
    EXPECT_TRUE(service->activeInHierarchy());
    EXPECT_FALSE(find("Menu"));
}

TEST_F(SceneTest, AnObjectThatMovesToTheSurvivorsWhileWakingSkipsNoOther) {
    // Service comes first on purpose: if waking it removes it from the list being walked, a walk
    // by index would step over After.
    loadLayout(
        R"({"objects": [{"name": "Service", "components": [{"type": "Keeper"}]}, {"name": "After"}]})");
    EXPECT_TRUE(find("After")->activeInHierarchy());
    EXPECT_TRUE(find("Service")->activeInHierarchy());
}

TEST_F(SceneTest, AButtonThatLoadsASceneOutlivesItsOwnPress) {
    loadLayout(
        R"({"objects": [{"name": "Controller", "components": [{"type": "LevelBoard", "levels": ["A", "A", "A"]}]},
        {"name": "A"}, {"name": "Go", "components": [{"type": "Button", "onClick": ["LevelBoard.complete"]}]}]})");
    auto button = find("Go")->get<Button>();
    int heard = 0;
    button->clicked.add([&] {
        ++heard;
        // Replaces the scene that owns the button while its listeners are still being called. The
        // second listener must run all the same, which makes heard 2.
        engine.scenes().loadFromText("Next", R"({"objects": []})");
    });
    button->clicked.add([&] { ++heard; });
    EXPECT_TRUE(press("Go"));
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(engine.scenes().active().name(), "Next");
}

TEST_F(BuildListTest, BackgroundLoadsReportProgressAndHoldActivation) {
    engine.scenes().loadNow("Startup");
    auto op = engine.scenes().loadAsync("garage");
    // Set before the first frame, so the load can't activate its scene before the hold is in
    // place.
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 60; ++i) {
        stepFrames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    // While held, progress stops at 0.9 however many frames pass; the rest comes only with
    // activation, one frame after it is allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.scenes().active().name(), "Startup");
    op->allowSceneActivation = true;
    stepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine.scenes().active().name(), "Garage");
}

}  // namespace
