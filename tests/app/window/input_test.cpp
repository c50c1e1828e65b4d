/*
 * Turns made-up SDL events into game input, and JSON files into window and binding settings, and
 * checks both results. The builders at the top fill zeroed SDL events; a test hands them to
 * InputFeed::handle with an Input and reads that Input back. The Input carries its state from one
 * event to the next, so the order of events and endFrame calls is part of each case. The settings
 * tests write files into a temporary folder, read them in order or rewrite one of them, then
 * compare the values and the captured log lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/window/input_feed.h"
#include "app/window/window_settings.h"
#include "engine/input.h"
#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

using app::window::InputFeed;
using engine::Input;

// Zeroing the event first leaves the fields a test does not set, such as the modifiers, at 0
// instead of at stray memory. A held key arrives from SDL as further key-down events with repeat
// set, which is what the third argument imitates.
SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The position is in SDL's window pixels, where y grows downwards from the top edge.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL reports an axis as a signed 16-bit value, so a full push one way is -32768 and the other way
// 32767.
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

TEST(KeyNames, SdlKeysReadAsTheGamesLowerCaseWords) {
    // The last pair covers a key the game has no word for: it must give an empty name, not SDL's
    // own.
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_LEFT, "left"},     {SDLK_UP, "up"},
        {SDLK_a, "a"},           {SDLK_w, "w"},
        {SDLK_SPACE, "space"},   {SDLK_h, "h"},
        {SDLK_F11, "f11"},       {SDLK_ESCAPE, "escape"},
        {SDLK_5, "5"},           {SDLK_LSHIFT, "left shift"},
        {SDLK_RETURN, "return"}, {SDLK_APPLICATION, ""},
    };
    for (auto [code, name] : cases) EXPECT_EQ(app::window::keyName(code), name);
}

TEST(InputFeed, KeysFollowTheSettingsBindingsAndIgnoreRepeats) {
    app::window::InputBindings bindings;
    // Two keys are rebound, j to the game's "left" and k to "space". Any key missing from the
    // object falls back to its own name, which the last check of this test relies on.
    bindings.apply(nlohmann::json::parse(R"({"keys": {"j": "left", "k": "space"}})"), "settings.json");
    InputFeed feed(bindings);
    Input input;
    // The 720 is the window height, needed to turn y over for touches, and the final flag says
    // whether the press landed on a control.
    feed.handle(key(SDLK_j, true), input, 720, false);
    EXPECT_TRUE(input.getKey("left"));
    EXPECT_FALSE(input.getKey("j"));
    EXPECT_EQ(input.getAxis("Horizontal"), -1);
    // Ending the frame clears the "went down" mark while the key stays held. Without this step the
    // next getKeyDown would still see the first press, and the repeat would prove nothing.
    input.endFrame();
    feed.handle(key(SDLK_j, true, true), input, 720, false);
    EXPECT_FALSE(input.getKeyDown("left")) << "a held key's repeats are not new presses";
    feed.handle(key(SDLK_j, false), input, 720, false);
    EXPECT_TRUE(input.getKeyUp("left"));
    // The j key has been released by now, so "left" no longer pulls the axis towards -1 and d
    // alone decides it.
    feed.handle(key(SDLK_d, true), input, 720, false);
    EXPECT_EQ(input.getAxis("Horizontal"), 1) << "keys left out keep their own names";
}

TEST(InputFeed, ALeftDragIsATouchFromTheBottomLeftUnlessItStartsOnAControl) {
    InputFeed feed;
    Input input;
    feed.handle(mouseButton(true, 100, 700), input, 720, false);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, engine::TouchPhase::Began);
    // The touch's y counts up from the bottom row of pixels: 720 - 1 - 700 = 19.
    EXPECT_EQ(input.getTouch(0).position.y, 19);
    EXPECT_TRUE(input.getMouseButtonDown(0));
    // No frame ends between the press and this move, so the one touch goes straight from Began to
    // Moved within a frame.
    feed.handle(mouseMove(130, 690), input, 720, false);
    EXPECT_EQ(input.getTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(input.getTouch(0).deltaPosition.x, 30);
    // The pointer went from y 700 to 690, which is upwards on screen, so the flipped delta is +10
    // and not -10.
    EXPECT_EQ(input.getTouch(0).deltaPosition.y, 10);
    feed.handle(mouseButton(false, 130, 690), input, 720, false);
    EXPECT_EQ(input.getTouch(0).phase, engine::TouchPhase::Ended);
    // A finished touch stays readable as Ended until the frame closes, which gives game code one
    // chance to see it.
    input.endFrame();
    EXPECT_EQ(input.touchCount(), 0);

    // With the flag set, the press makes no touch but still counts as mouse button 0 being held.
    feed.handle(mouseButton(true, 640, 360), input, 720, true);
    EXPECT_EQ(input.touchCount(), 0) << "a press on a button is the button's";
    EXPECT_TRUE(input.getMouseButton(0));
    // SDL numbers the right button 3 and the left one 1, while the game counts left as 0 and right
    // as 1, so the feed has to translate the number.
    feed.handle(mouseButton(true, 10, 10, SDL_BUTTON_RIGHT), input, 720, false);
    EXPECT_TRUE(input.getMouseButton(1));
}

TEST(InputFeed, PadSticksFeedAxesAndTriggersPressKeys) {
    app::window::InputBindings bindings;
    // A leading minus on the axis name reverses the stick's direction. The left stick is not
    // mentioned and keeps its default axes.
    bindings.apply(nlohmann::json::parse(R"({"pad": {"axes": {"rightx": "-Horizontal"}}})"), "settings.json");
    InputFeed feed(bindings);
    Input input;
    // SDL gives a negative value for stick up, so the sign is turned over. The most negative value
    // must come out as exactly 1, not slightly past it.
    feed.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768), input, 720, false);
    EXPECT_EQ(input.getAxis("Vertical"), 1) << "stick up is forward";
    // 3000 is about 0.09 of the full range. The result must be exactly 0, which also shows that a
    // stick falling back into the dead zone clears the earlier 1.
    feed.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 3000), input, 720, false);
    EXPECT_EQ(input.getAxis("Vertical"), 0) << "inside the dead zone";
    // 16384 / 32768 is 0.5, and the reversed binding makes it -0.5. The tolerance leaves room for
    // dividing by 32767 instead.
    feed.handle(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 16384), input, 720, false);
    EXPECT_NEAR(input.getAxis("Horizontal"), -0.5f, 0.01f);
    // The trigger is an analogue axis used as a key: 30000, about 0.92 of its range, presses "up",
    // and the return to 0 must release it again.
    feed.handle(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000), input, 720, false);
    EXPECT_TRUE(input.getKey("up"));
    feed.handle(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), input, 720, false);
    EXPECT_FALSE(input.getKey("up"));
}

// Gives each settings test its own folder and log capture. The base class and members are built
// before the constructor body runs, so the capture is already in place when terminal output is
// switched off.
class SettingsFiles : public ::testing::Test {
  protected:
    SettingsFiles() { engine::Log::setTerminalEnabled(false); }
    testing_support::TempFolder dir;
    engine::LogCapture log;
};

TEST_F(SettingsFiles, LaterFilesWinAndBadValuesKeepTheDefaultWithOneLine) {
    auto defaults =
        dir.write("defaults.json", R"({"window": {"width": 1600, "height": 900, "vsync": false}})");
    // Each bad entry fails in its own way: a string for a number, a number for a boolean, a number
    // for a key name, and a minus with no axis after it. The good entries beside them must still
    // be taken.
    auto player = dir.write("player.json", R"({"window": {"width": 1024, "height": "tall", "fullscreen": 1},
        "input": {"keys": {"u": "up", "i": 3}, "pad": {"axes": {"leftx": "-"}}}})");
    auto broken = dir.write("broken.json", "{\"window\": ");
    // The second path is never written, so it stands for a player who has no settings file yet.
    // The broken file comes last to show that it cannot undo what earlier files set.
    auto s = app::window::readFrontEndSettings({defaults, dir.path() / "missing.json", player, broken});
    EXPECT_EQ(s.window.width, 1024);
    // The fallback for a bad value is the value read so far, here 900 from the defaults file,
    // which is also the number the log line reports.
    EXPECT_EQ(s.window.height, 900);
    EXPECT_FALSE(s.window.fullscreen);
    EXPECT_FALSE(s.window.vsync);
    EXPECT_EQ(s.input.gameKey("u"), "up");
    EXPECT_EQ(s.input.gameKey("i"), "i");
    // The skipped entry leaves leftx on its built-in axis instead of clearing the binding.
    EXPECT_EQ(s.input.padAxis("leftx").axis, "Horizontal");
    std::string p = player.string();
    EXPECT_TRUE(log.contains(
        "Settings \"" + p +
        "\": \"window.height\" must be a whole number from 120 to 16384, found \"tall\"; using 900"));
    EXPECT_TRUE(log.contains("Settings \"" + p +
                             "\": \"window.fullscreen\" must be true or false, found 1; using false"));
    EXPECT_TRUE(log.contains("Settings \"" + p +
                             "\": \"input.keys.i\" must be a name, found 3; the entry is skipped"));
    EXPECT_TRUE(
        log.contains("Settings \"" + p + "\": \"input.pad.axes.leftx\" names no axis; the entry is skipped"));
    EXPECT_TRUE(log.contains("Settings \"" + broken.string() +
                             "\" is not a JSON object; its window and input settings are ignored"));
    // Four lines come from the player's file and one from the broken one, so the missing file must
    // pass in silence.
    EXPECT_EQ(log.lines().size(), 5u);
}

TEST_F(SettingsFiles, TheScenesScaleAndSmoothingOverrideTheQualityOnlyWhereSetAndValid) {
    auto none = app::window::readFrontEndSettings({dir.write("none.json", R"({"window": {"width": 900}})")});
    EXPECT_FALSE(none.window.renderScale) << "unset: the quality level picks";
    EXPECT_FALSE(none.window.antiAliasing);

    auto good = dir.write("good.json", R"({"window": {"renderScale": 0.5, "antiAliasing": false}})");
    auto bad = dir.write("bad.json", R"({"window": {"renderScale": 1.5, "antiAliasing": "yes"}})");
    // Zero lies below the lower limit of 0.25 and no earlier file sets a scale, so the setting has
    // to stay unset and the message names the quality level as the fallback.
    auto zero = dir.write("zero.json", R"({"window": {"renderScale": 0}})");
    auto s = app::window::readFrontEndSettings({good, bad});
    EXPECT_EQ(s.window.renderScale, 0.5f) << "a bad later value keeps the earlier one";
    // This false was set by the good file. It differs from the unset state above, in which the
    // quality level decides.
    EXPECT_EQ(s.window.antiAliasing, false);
    EXPECT_TRUE(log.contains(
        "Settings \"" + bad.string() +
        "\": \"window.renderScale\" must be a number from 0.25 to 1, found 1.5; using 0.500000"));
    EXPECT_TRUE(
        log.contains("Settings \"" + bad.string() +
                     "\": \"window.antiAliasing\" must be true or false, found \"yes\"; using false"));
    EXPECT_FALSE(app::window::readFrontEndSettings({zero}).window.renderScale);
    EXPECT_TRUE(log.contains("Settings \"" + zero.string() +
                             "\": \"window.renderScale\" must be a number from 0.25 to 1, found 0; using the "
                             "quality level's own"));

    // Remembering the window's size leaves the player's scene settings in the file.
    auto file = dir.write("remembered.json", R"({"window": {"renderScale": 0.75, "width": 1}})");
    // The prefs passed in carry no scene settings in their last two places, so the 0.75 checked
    // below can come only from the file, while the width of 1 is replaced.
    ASSERT_TRUE(app::window::rememberWindowPrefs(file, {1000, 600, true, false, {}, {}}));
    auto after = app::window::readFrontEndSettings({file});
    EXPECT_EQ(after.window.width, 1000);
    EXPECT_EQ(after.window.renderScale, 0.75f);
}

TEST_F(SettingsFiles, RememberingTheWindowKeepsTheOtherSettingsAndSparesADamagedFile) {
    auto file = dir.path() / "coachline" / "settings.json";
    // The coachline folder does not exist at this point, so the first save has to create it as
    // well as the file.
    ASSERT_TRUE(app::window::rememberWindowPrefs(file, {1000, 600, true, false, {}, {}}));
    // Replaces the saved file with one holding a section unrelated to the window, so that the
    // second save has something to preserve.
    dir.write("coachline/settings.json", R"({"ads": {"testMode": true}, "window": {"width": 1}})");
    ASSERT_TRUE(app::window::rememberWindowPrefs(file, {1000, 600, true, false, {}, {}}));
    auto s = app::window::readFrontEndSettings({file});
    EXPECT_EQ(s.window, (app::window::WindowPrefs{1000, 600, true, false, {}, {}}));
    std::ifstream in(file);
    EXPECT_TRUE(nlohmann::json::parse(in)["ads"]["testMode"].get<bool>());

    dir.write("coachline/settings.json", "{ not json");
    // Saving over text that does not parse would destroy whatever the player had there, so the
    // call must refuse and return false.
    EXPECT_FALSE(app::window::rememberWindowPrefs(file, {800, 600, false, true, {}, {}}));
    EXPECT_TRUE(log.contains("Settings \"" + file.string() +
                             "\" is not a JSON object; the window size is not remembered"));
    std::ifstream again(file);
    // Compares the whole file byte for byte, so even a reformatted or emptied file would fail.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "{ not json");
}

}  // namespace
