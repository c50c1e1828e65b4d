/*
 * Checks which on-screen button a key press reaches and that the driving screens can be worked
 * from the keyboard. A small driving screen is loaded and laid out, and ButtonKeys picks the
 * target from that layout, with a hidden pause panel that can be raised over the rest. Further
 * tests cover moving keys through the settings, the pad's mapping onto keys and the key list. One
 * test walks the shipped driving scenes and looks for buttons without a key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "app/window/button_keys.h"
#include "app/window/input_bindings.h"
#include "app/window/ui_layout.h"
#include "engine/log.h"
#include "support/engine_fixture.h"

namespace {

using app::window::ButtonKeys;
using app::window::Canvas;
using app::window::UiElement;

// A driving screen: a pause and a horn button, a greyed engine button, and a
// pause panel over everything with resume and restart.
const char* kDrivingScreen = R"({"objects": [
  {"name": "Canvas", "rect": {"size": [1920, 1080]}, "children": [
    {"name": "pausebtn", "rect": {"anchor": [0, 1], "offset": [60, -60], "size": [80, 80]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "hornbtn", "rect": {"anchor": [1, 0.5], "offset": [-100, 0], "size": [130, 70]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "enginebtn", "rect": {"anchor": [1, 0.3], "offset": [-100, 0], "size": [130, 70]},
     "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
    {"name": "pausepanel", "active": false, "rect": {"size": [1920, 1080]}, "components": [{"type": "Image"}],
     "children": [
      {"name": "resumebtn", "rect": {"anchor": [0.5, 0.5], "offset": [-200, 0], "size": [300, 90]},
       "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "pauserestartbtn", "rect": {"anchor": [0.5, 0.5], "offset": [200, 0], "size": [300, 90]},
       "components": [{"type": "Image"}, {"type": "Button"}]}]}
  ]}
]})";

class ButtonKeysTest : public testing_support::EngineFixture {
  protected:
    ButtonKeysTest() { loadLayout(kDrivingScreen, "Gameplay"); }
    std::vector<UiElement> layout() { return app::window::layoutWidgets(Canvas::forWindow(1920, 1080)); }
    // Lays the screen out afresh on each call, so a panel shown in between counts at once. A null
    // target reads as "nothing", which lets the table hold plain names.
    std::string pressedBy(const std::string& key, const engine::Ref<engine::GameObject>& hovered = {}) {
        auto target = keys.target(layout(), key, hovered);
        return target ? target->name() : std::string("nothing");
    }
    ButtonKeys keys;
};

TEST_F(ButtonKeysTest, AKeyPressesOnlyTheButtonAClickWouldReach) {
    struct Case {
        const char* key;
        const char* onTheRoad;
        const char* paused;
    };
    const Case cases[] = {
        {"escape", "pausebtn", "resumebtn"},  // Escape pauses, and Escape again resumes
        {"h", "hornbtn", "nothing"},          // the panel covers the horn
        {"e", "nothing", "nothing"},          // a greyed button takes no key
        {"return", "nothing", "resumebtn"},   // the dialog's default
        {"space", "nothing", "resumebtn"},   {"backspace", "nothing", "pauserestartbtn"},
        {"q", "nothing", "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(pressedBy(c.key), c.onTheRoad) << c.key << " on the road";
    // The same table runs again with the panel up: it fills the canvas, so it covers the buttons
    // behind it and brings its own two.
    find("pausepanel")->setActive(true);
    for (const Case& c : cases) EXPECT_EQ(pressedBy(c.key), c.paused) << c.key << " paused";
    EXPECT_EQ(pressedBy("return", find("pauserestartbtn")), "pauserestartbtn")
        << "Return takes the button under the pointer before the default";
    EXPECT_EQ(pressedBy("return", find("hornbtn")), "resumebtn")
        << "a covered button under the pointer is not taken";
}

TEST_F(ButtonKeysTest, TheSettingsMoveAButtonToAnotherKeyAndABadEntryIsOneLine) {
    // The object maps button names to keys. The string "y" replaces the horn's h, while the number
    // 5 is refused and leaves the engine button on e; one bad entry must not undo the good one
    // beside it.
    keys.apply(nlohmann::json::parse(R"({"hornbtn": "y", "enginebtn": 5})"), "settings.json");
    EXPECT_EQ(pressedBy("y"), "hornbtn");
    EXPECT_EQ(pressedBy("h"), "nothing");
    EXPECT_EQ(keys.keyOf("enginebtn"), "e");
    EXPECT_TRUE(
        log.contains("Settings \"settings.json\": \"input.buttons.enginebtn\" must be a key name, found 5; "
                     "the entry is skipped"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(ButtonKeys, ThePadPressesTheControlsKeysAndTheKeyListNamesEveryControl) {
    app::window::InputBindings bindings;
    const struct {
        const char* pad;
        const char* key;
    } pad[] = {{"a", "space"},         {"b", "h"},      {"x", "e"},         {"y", "f"},
               {"start", "escape"},    {"back", "tab"}, {"leftstick", "r"}, {"righttrigger", "up"},
               {"lefttrigger", "down"}};
    for (const auto& p : pad) EXPECT_EQ(bindings.padButtonKey(p.pad), p.key) << p.pad;
    std::vector<std::string> list = bindings.describeKeys();
    for (const char* line : {"Horn: H, pad b", "Pause / resume / back: Esc, pad start",
                             "Engine on/off: E, pad x", "Bus back on the road: R, pad leftstick"})
        EXPECT_NE(std::find(list.begin(), list.end(), line), list.end()) << line;

    // The key i now stands for e. The pad's x still maps to e, so the line in the list changes its
    // key and keeps its pad button.
    bindings.apply(nlohmann::json::parse(R"({"keys": {"i": "e"}})"), "settings.json");
    list = bindings.describeKeys();
    EXPECT_NE(std::find(list.begin(), list.end(), "Engine on/off: I, pad x"), list.end())
        << "the list shows the key the player moved it to";
}

// Every button a driving screen shows is worked from the keyboard: by its
// own key, or as the default Return and Space take in its dialog.
TEST(ButtonKeys, EveryButtonOfEveryDrivingScreenHasAKey) {
    ButtonKeys keys;
    // Default buttons are reached through Return or Space and need no key of their own, so they
    // pass the check below.
    std::set<std::string> defaults(keys.defaultButtons().begin(), keys.defaultButtons().end());
    // Offers the player reads rather than plays: the mouse takes them.
    const std::set<std::string> offers = {"rateusbtn"};
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes")) {
        std::string file = entry.path().filename().string();
        // The file name alone decides what counts as a driving screen; other scenes are passed
        // over without being parsed.
        if (!file.starts_with("Gameplay")) continue;
        std::ifstream in(entry.path());
        nlohmann::json scene = nlohmann::json::parse(in);
        // A std::function, because a lambda held in auto cannot call itself by name. Arrays are
        // walked item by item and objects value by value, so buttons are found at whatever depth
        // the children nest.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
            if (o.is_array()) {
                for (const auto& item : o) walk(item);
                return;
            }
            if (!o.is_object()) return;
            // An object without a components array is no error: the loop further down still
            // searches it for children.
            if (auto components = o.find("components"); components != o.end() && components->is_array())
                for (const auto& c : *components)
                    if (c.value("type", "") == "Button") {
                        std::string name = o.value("name", "");
                        ++checked;
                        // A failed EXPECT does not stop the walk, so one run names all the buttons
                        // that lack a key.
                        EXPECT_TRUE(!keys.keyOf(name).empty() || defaults.count(name) || offers.count(name))
                            << file << ": \"" << name << "\" has no key";
                    }
            for (const auto& [key, value] : o.items())
                if (value.is_structured()) walk(value);
        };
        walk(scene);
    }
    // Guards against passing on nothing: were the file names or the scene format to change, the
    // walk could find no buttons and check none.
    EXPECT_GT(checked, 100);
}

// A single letter is shown in upper case and f5 as F5, while escape and backspace are shortened
// and return is shown as Enter.
TEST(ButtonKeys, HintsNameTheKeysShortly) {
    const std::pair<const char*, const char*> cases[] = {
        {"escape", "Esc"}, {"return", "Enter"},   {"h", "H"},
        {"f5", "F5"},      {"backspace", "Bksp"}, {"tab", "Tab"}};
    for (auto [key, hint] : cases) EXPECT_EQ(app::window::keyHint(key), hint);
}

}  // namespace
