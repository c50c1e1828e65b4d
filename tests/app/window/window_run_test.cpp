// Runs the built game in a real window under Xvfb: start-up, a screenshot,
// and real pointer clicks from the splash to the garage.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>

#include "app/components.h"
#include "app/window/ad_overlay.h"
#include "app/window/ui_layout.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "support/run_program.h"
#include "support/store_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramResult;
using testing_support::runProgram;
using testing_support::TempFolder;

const fs::path kLayouts = fs::path(COACHLINE_TEST_FIXTURES) / "window";
constexpr int kWidth = 1280, kHeight = 720;

struct Rgb {
    int r, g, b;
};

struct LoadedPicture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

LoadedPicture loadPng(const fs::path& file) {
    LoadedPicture p;
    int channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data(
        stbi_load(file.c_str(), &p.width, &p.height, &channels, 3), stbi_image_free);
    if (!data) return {};
    for (int i = 0; i < p.width * p.height; ++i)
        p.pixels.push_back({data.get()[i * 3], data.get()[i * 3 + 1], data.get()[i * 3 + 2]});
    return p;
}

const fs::path kGameAssets = fs::path(COACHLINE_ASSET_DIR);

// Where a button of one of the game's own scenes sits in a 1280 x 720 window,
// by the same layout the window uses. A button the scene first hides (the
// daily reward's claim button) is shown for the measure.
app::window::ScreenRect buttonOnScreen(const std::string& scene, const std::string& button) {
    engine::Log::setTerminalEnabled(false);
    app::registerAllComponents();
    engine::Engine engine;
    engine.scenes().loadBuildList(kGameAssets / "scenes" / "build.json");
    engine.scenes().loadNow(scene);
    auto object = engine::SceneManager::find(button, true);
    if (!object) return {};
    for (engine::GameObject* o = object.get(); o; o = o->parent()) o->setActive(true);
    for (const auto& e : app::window::layoutWidgets(app::window::Canvas::forWindow(kWidth, kHeight)))
        if (e.object && e.object->name() == button) return e.rect;
    return {};
}

class WindowRun : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xdotool"})
            if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed: no window can be tested here";
    }

    // Runs a shell script under a fresh Xvfb display of 1280 x 720.
    ProgramResult underXvfb(const std::string& script, const fs::path& assets = kLayouts) {
        return runProgram(
            {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24 -nolisten tcp", "/bin/sh", "-c", script},
            {"COACHLINE_ASSETS=" + assets.string(), "XDG_CONFIG_HOME=" + (dir.path() / "config").string(),
             "SDL_AUDIODRIVER=dummy", "BIN=" COACHLINE_BINARY, "DIR=" + dir.path().string(),
             // In a sanitizer build: the system's GL driver and desktop bus keep a few allocations
             // to the end and are unloaded before the leak check can name them, so leaks go
             // unchecked in these runs (every other check stays on).
             "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
    }

    void skipWithoutWindow(const std::string& output) {
        if (output.find("no window can be opened") != std::string::npos)
            GTEST_SKIP() << "no display or OpenGL here: " << output;
    }

    TempFolder dir;
};

// A player's first launch of the real game: start-up, the splash's Play, the
// daily reward's claim and continue, then on the main menu a screenshot (F12)
// and a click on the play button, which opens the garage. Every click is a
// real pointer event at the button's place on screen, repeated until the
// transcript shows it took (a panel still loading swallows it), and the ads
// that cover the game on the way are closed by their close control, as a
// player does. Every wait is bounded.
TEST_F(WindowRun, AFirstLaunchReachesTheMainMenuAndARealClickOnPlayOpensTheGarage) {
    struct Step {
        const char* scene;
        const char* button;
        const char* until;  // the transcript line that ends the clicking
    };
    const Step steps[] = {
        {"Splash", "Play", "scene \"DailyReward\" loaded"},
        {"DailyReward", "claimButton", "window click \"claimButton\""},
        {"DailyReward", "RewardContinue", "scene \"MainMenu\" loaded"},
    };
    std::string clicks;
    for (const Step& step : steps) {
        app::window::ScreenRect r = buttonOnScreen(step.scene, step.button);
        ASSERT_GT(r.width, 0) << step.scene << " has no " << step.button;
        clicks += "clickuntil " + std::to_string(static_cast<int>(r.centreX())) + " " +
                  std::to_string(static_cast<int>(r.centreY())) + " '" + step.until + "' || exit 3\n";
    }
    app::window::ScreenRect play = buttonOnScreen("MainMenu", "PlayButton");
    ASSERT_GT(play.width, 0) << "the main menu has no PlayButton";
    int px = static_cast<int>(play.centreX()), py = static_cast<int>(play.centreY());

    // The splash covers its Play button with a loading panel 5 s after it opens, and the
    // network's app-open ad keeps the screen for 4 of those: this run's network fills no
    // app-open ad, so that the click on Play does not race the panel. The interstitials
    // on the way still show, and are closed as a player closes them.
    dir.write("settings.json", R"({"ads": {"mediation": {"appOpen": {"fills": false}}}})");
    app::window::ScreenRect close =
        app::window::closeControlRect(app::window::Canvas::forWindow(kWidth, kHeight));
    std::string script =
        "CLOSE='" + std::to_string(static_cast<int>(close.centreX())) + " " +
        std::to_string(static_cast<int>(close.centreY())) +
        "'\n"
        "\"$BIN\" --data-dir \"$DIR/data\" --settings \"$DIR/settings.json\" --size 1280x720 --vsync off "
        "--trace --seconds 120 "
        "> \"$DIR/run.txt\" 2>&1 &\n"
        "game=$!\n"
        "seen() { grep -qF -- \"$1\" \"$DIR/run.txt\"; }\n"
        // Up to 30 s for a line of the transcript, while the game runs.
        "waitfor() { i=0; until seen \"$1\"; do [ $i -ge 300 ] && return 1; kill -0 $game 2>/dev/null || "
        "return 1; sleep 0.1; i=$((i+1)); done; }\n"
        // A full-screen ad is up while more have been displayed than hidden; a player closes it.
        "adup() { [ $(grep -c ' displayed: ' \"$DIR/run.txt\") -gt $(grep -c ' hidden: ' \"$DIR/run.txt\") "
        "]; }\n"
        "click() { xdotool mousemove --window \"$win\" $1 $2 click 1; }\n"
        // A click at (x, y) every 0.4 s until the line shows, at most 60 times; an ad's close
        // control first whenever an ad covers the game.
        "clickuntil() { i=0; until seen \"$3\"; do [ $i -ge 60 ] && return 1; kill -0 $game 2>/dev/null || "
        "return 1; if adup; then click $CLOSE; else click $1 $2; fi; sleep 0.4; i=$((i+1)); done; }\n"
        "closeads() { i=0; while adup; do [ $i -ge 60 ] && return 1; click $CLOSE; sleep 0.4; i=$((i+1)); "
        "done; }\n"
        "finish() { kill -TERM $game 2>/dev/null; wait $game; exit $1; }\n"
        "win=$(timeout 20 xdotool search --sync --name '^Coachline$' | head -n 1)\n"
        "[ -n \"$win\" ] || finish 2\n"
        "waitfor 'scene \"Splash\" loaded' || finish 3\n" +
        std::regex_replace(clicks, std::regex("exit 3"), "finish 3") +
        // The menu settles (its coin counter counts up, its ads come and go) before the picture.
        "sleep 1; closeads || finish 4; sleep 1; closeads || finish 4\n"
        "xdotool key --window \"$win\" F12\n"
        "waitfor 'Window: screenshot saved to' || finish 4\n"
        "clickuntil " +
        std::to_string(px) + " " + std::to_string(py) +
        " 'scene \"Garage\" loaded' || finish 5\n"
        "finish 0\n";
    ProgramResult r = underXvfb(script, kGameAssets);
    std::string run = testing_support::readBytes(dir.path() / "run.txt");
    skipWithoutWindow(run);
    ASSERT_EQ(r.exitCode, 0) << "the run stopped at step " << r.exitCode << "\n" << r.output << run;

    for (const char* line :
         {"scene \"Startup\" loaded", "scene \"Splash\" loaded", "window click \"Play\"",
          "scene \"DailyReward\" loaded", "window click \"claimButton\"", "window click \"RewardContinue\"",
          "scene \"MainMenu\" loaded", "info Window: first frame drawn ", "window click \"PlayButton\"",
          "scene \"Garage\" loaded"})
        EXPECT_NE(run.find(line), std::string::npos) << line << "\n" << run;

    std::vector<fs::path> shots;
    for (const auto& f : fs::directory_iterator(dir.path() / "data" / "screenshots"))
        shots.push_back(f.path());
    ASSERT_EQ(shots.size(), 1u);
    LoadedPicture shot = loadPng(shots[0]);
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    std::set<int> colours;
    for (const Rgb& p : shot.pixels) colours.insert(p.r << 16 | p.g << 8 | p.b);
    EXPECT_GT(colours.size(), 100u) << "the screenshot is blank or nearly one colour";
    // The play button is drawn where the layout puts it: its centre differs from the backdrop beside it.
    Rgb button = shot.at(px, py - static_cast<int>(play.height / 2) + 4);
    Rgb beside = shot.at(static_cast<int>(play.x + play.width) + 40, py);
    EXPECT_GT(std::abs(button.r - beside.r) + std::abs(button.g - beside.g) + std::abs(button.b - beside.b),
              40)
        << "no button at the play button's place";
}

TEST_F(WindowRun, AScriptInTheWindowSavesScreenshotsOfEachScene) {
    auto script = dir.write("shots.txt",
                            "load Menu\n"
                            "wait 0.2\n"
                            "screenshot " +
                                (dir.path() / "menu.png").string() +
                                "\n"
                                "tap PlayButton\n"
                                "wait 0.2\n"
                                "expect scene Garage\n"
                                "screenshot " +
                                (dir.path() / "garage.png").string() + "\n");
    ProgramResult r = underXvfb("\"$BIN\" --window --script \"" + script.string() +
                                "\" --data-dir \"$DIR/data\" --size 640x360 --vsync off");
    skipWithoutWindow(r.output);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    LoadedPicture menu = loadPng(dir.path() / "menu.png"), garage = loadPng(dir.path() / "garage.png");
    ASSERT_EQ(menu.width, 640);
    ASSERT_EQ(garage.height, 360);
    EXPECT_NE(menu.pixels.size(), 0u);
    // The garage's dark backdrop, where the menu showed its blue sky.
    EXPECT_GT(menu.at(620, 60).b, 150);
    EXPECT_LT(garage.at(620, 60).b, 80);
}

// The autoplay in the window: the course is drawn as it is driven, the
// screenshot at --at shows it, and the run ends on the same line and at the
// same game time as headless (the stepping is the same fixed delta).
TEST_F(WindowRun, AnAutoplayInTheWindowCompletesLikeHeadlessAndSavesItsScreenshot) {
    const std::string common = " --autoplay course:1 --seed 3 --data-dir \"$DIR/";
    ProgramResult windowed = underXvfb(
        "\"$BIN\" --window" + common + "w\" --size 640x360 --vsync off --screenshot \"$DIR/shot.png\" --at 3",
        kGameAssets);
    skipWithoutWindow(windowed.output);
    ASSERT_EQ(windowed.exitCode, 0) << windowed.output;
    // Every program the scene and the sky can use, shadowed or not, is built as the window opens.
    EXPECT_EQ(windowed.output.find("does not compile"), std::string::npos) << windowed.output;
    ProgramResult headless = underXvfb("\"$BIN\" --headless" + common + "h\"", kGameAssets);
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    auto finalLine = [](const std::string& output) {
        auto at = output.find("autoplay course:1 complete after ");
        return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
    };
    EXPECT_NE(finalLine(windowed.output), "") << windowed.output;
    EXPECT_EQ(finalLine(windowed.output), finalLine(headless.output));

    LoadedPicture shot = loadPng(dir.path() / "shot.png");
    ASSERT_EQ(shot.width, 640) << windowed.output;
    ASSERT_EQ(shot.height, 360);
    // Not one flat colour: the road, the bus and the sky each leave their own.
    std::set<int> colours;
    for (int y = 0; y < shot.height; y += 8)
        for (int x = 0; x < shot.width; x += 8) {
            Rgb c = shot.at(x, y);
            colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | c.b / 16);
        }
    EXPECT_GT(colours.size(), 6u);
}

// Day city level 1 from the keyboard: E starts the engine, Escape pauses and
// Escape resumes, each a real key event; then another window takes the
// focus, and the level pauses by itself.
TEST_F(WindowRun, KeysWorkTheLevelsButtonsAndLosingTheFocusPausesIt) {
    if (!fs::exists("/usr/bin/xmessage"))
        GTEST_SKIP() << "xmessage is not installed: no other window to focus";
    dir.write("settings.json",
              R"({"ads": {"mediation": {"appOpen": {"fills": false}, "interstitial": {"fills": false}}}})");
    std::string script =
        "\"$BIN\" --data-dir \"$DIR/data\" --settings \"$DIR/settings.json\" --size 1280x720 --vsync off "
        "--trace --seconds 300 --level day:1 > \"$DIR/run.txt\" 2>&1 &\n"
        "game=$!\n"
        "seen() { grep -qF -- \"$1\" \"$DIR/run.txt\"; }\n"
        "waitfor() { i=0; until seen \"$1\"; do [ $i -ge 300 ] && return 1; kill -0 $game 2>/dev/null || "
        "return 1; sleep 0.1; i=$((i+1)); done; }\n"
        // A key every 0.5 s until the line shows, at most 40 times.
        "keyuntil() { i=0; until seen \"$2\"; do [ $i -ge 40 ] && return 1; kill -0 $game 2>/dev/null || "
        "return 1; xdotool key --window \"$win\" $1; sleep 0.5; i=$((i+1)); done; }\n"
        "finish() { kill -TERM $game 2>/dev/null; [ -n \"$other\" ] && kill $other 2>/dev/null; wait $game; "
        "exit $1; }\n"
        "win=$(timeout 20 xdotool search --sync --name '^Coachline$' | head -n 1)\n"
        "[ -n \"$win\" ] || finish 2\n"
        "waitfor 'scene \"Gameplay2\" loaded' || finish 3\n"
        "xdotool windowfocus --sync \"$win\"\n"
        "keyuntil e 'window key \"e\" presses \"enginebtn\"' || finish 4\n"
        "keyuntil Escape 'window key \"escape\" presses \"pausebtn\"' || finish 5\n"
        "keyuntil Escape 'window key \"escape\" presses \"resumebtn\"' || finish 6\n"
        "xmessage -geometry 300x100+0+0 'another window' & other=$!\n"
        "msg=$(timeout 20 xdotool search --sync --name '^xmessage$' | head -n 1)\n"
        "[ -n \"$msg\" ] || finish 7\n"
        // The resume covers the screen for a moment: the focus goes back and forth until a loss pauses.
        "i=0; until seen 'focus lost pauses the level'; do [ $i -ge 10 ] && finish 8; "
        "xdotool windowfocus --sync \"$win\"; sleep 1; xdotool windowfocus --sync \"$msg\"; sleep 1; "
        "i=$((i+1)); done\n"
        "finish 0\n";
    ProgramResult r = underXvfb(script, kGameAssets);
    std::string run = testing_support::readBytes(dir.path() / "run.txt");
    skipWithoutWindow(run);
    ASSERT_EQ(r.exitCode, 0) << "the run stopped at step " << r.exitCode << "\n" << r.output << run;
    auto after = [&](const std::string& first, const std::string& second) {
        auto a = run.find(first);
        return a != std::string::npos && run.find(second, a) != std::string::npos;
    };
    EXPECT_TRUE(after("window focus lost", "focus lost pauses the level") ||
                after("focus lost pauses the level", "window focus lost"))
        << run;
    EXPECT_TRUE(after("window key \"escape\" presses \"resumebtn\"", "focus lost pauses the level")) << run;
}

TEST(WindowlessRun, WithNoDisplayAtAllSDLsInvisibleDriversAreNotUsed) {
    TempFolder dir;
    ProgramResult r = testing_support::runCoachline(
        {"--data-dir", dir.path().string(), "--seconds", "0.2"},
        {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "COACHLINE_ASSETS=" + kLayouts.string(),
         "XDG_CONFIG_HOME=" + dir.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(
        r.output.find("coachline: no window can be opened (no display: neither DISPLAY nor WAYLAND_DISPLAY "
                      "is set); running headless"),
        std::string::npos)
        << r.output;
}

TEST(WindowlessRun, WithNoDisplayOneLineSaysSoAndTheGameRunsHeadless) {
    TempFolder dir;
    ProgramResult r = testing_support::runCoachline(
        {"--data-dir", dir.path().string(), "--seconds", "0.2"},
        {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11", "COACHLINE_ASSETS=" + kLayouts.string(),
         "XDG_CONFIG_HOME=" + dir.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto at = r.output.find("coachline: no window can be opened (");
    ASSERT_NE(at, std::string::npos) << r.output;
    std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    EXPECT_TRUE(line.ends_with("); running headless")) << line;
}

TEST(WindowlessRun, AWindowedAutoplayWithNoDisplaySaysSoAndPlaysTheLevelHeadless) {
    TempFolder dir;
    ProgramResult r = testing_support::runCoachline(
        {"--window", "--autoplay", "course:1", "--data-dir", dir.path().string()},
        {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11", "COACHLINE_ASSETS=" + kGameAssets.string(),
         "XDG_CONFIG_HOME=" + dir.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("coachline: no window can be opened ("), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nautoplay course:1 complete after "), std::string::npos) << r.output;
}

}  // namespace
