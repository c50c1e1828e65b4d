// The driving screens' code finds some markers by their place among a
// button's children (the chosen weather's bar, the chosen announcement's
// highlight, the engine button's hint). In every committed scene those places
// hold the marker, not the button's label: else a tap hides the label.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"

namespace {

const std::filesystem::path kScenes = std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes";

struct Marker {
    const char* scene;   // file in assets/scenes
    const char* button;  // the button object
    int index;           // the child the code uses
    const char* child;   // what must stand there
};

TEST(DrivingScreenMarkers, EachMarkerIsTheChildItsCodeUses) {
    engine::Log::setTerminalEnabled(false);
    app::registerAllComponents();
    engine::Engine engine;
    const Marker markers[] = {
        {"GameplayOffroadNew.json", "weatherButtons0", 0, "daychosen"},
        {"GameplayOffroadNew.json", "weatherButtons1", 1, "rainlocked"},
        {"GameplayOffroadNew.json", "weatherButtons2", 0, "nightchosen"},
        {"GameplayOffroadNew.json", "enginebtn", 0, "enginehint"},
        {"Gameplay2.json", "enginebtn", 0, "enginehint"},
        {"Gameplay2.json", "elanbuttons0", 0, "elanchosen0"},
        {"Gameplay2.json", "elanbuttons4", 0, "elanchosen4"},
        {"Gameplayparking.json", "elanbuttons0", 0, "elanchosen0"},
        {"Gameplayparking.json", "elanbuttons4", 0, "elanchosen4"},
        {"GameplayOffroad.json", "elanbuttons0", 0, "elanchosen0"},
        {"GameplayOffroad.json", "elanbuttons4", 0, "elanchosen4"},
    };
    for (const Marker& m : markers) {
        SCOPED_TRACE(std::string(m.scene) + " " + m.button);
        engine::Scene scene(m.scene, 0);
        engine::SceneLoader::populateFromFile(scene, kScenes / m.scene, {});
        auto button = scene.find(m.button, true);
        ASSERT_TRUE(button);
        auto child = button->child(m.index);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->name(), m.child);
    }
}

}  // namespace
