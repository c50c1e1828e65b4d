// Runs the built game in a real window under Xvfb: start-up, a screenshot,
// and a real pointer click on a button that loads another scene.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "app/window/ui_layout.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "support/run_program.h"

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

// Where the test layout's play button sits in a 1280 x 720 window, by the
// same layout the window uses.
app::window::ScreenRect playButtonRect() {
    engine::Log::setTerminalEnabled(false);
    engine::Engine engine;
    engine.scenes().loadBuildList(kLayouts / "scenes" / "build.json");
    engine.scenes().loadNow("Menu");
    for (const auto& e : app::window::layoutWidgets(app::window::Canvas::forWindow(kWidth, kHeight)))
        if (e.object && e.object->name() == "PlayButton") return e.rect;
    return {};
}

class WindowRun : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xdotool"})
            if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed: no window can be tested here";
    }

    // Runs a shell script under a fresh Xvfb display of 1280 x 720.
    ProgramResult underXvfb(const std::string& script) {
        return runProgram(
            {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24 -nolisten tcp", "/bin/sh", "-c", script},
            {"COACHLINE_ASSETS=" + kLayouts.string(), "XDG_CONFIG_HOME=" + (dir.path() / "config").string(),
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

TEST_F(WindowRun, StartsDrawsAScreenshotAndLoadsTheSceneARealClickAsksFor) {
    app::window::ScreenRect play = playButtonRect();
    ASSERT_GT(play.width, 0) << "the test layout has no PlayButton";
    int x = static_cast<int>(play.centreX()), y = static_cast<int>(play.centreY());

    // The game runs 5 s of game time; the click goes in once the screenshot
    // shows that the menu is up. Every wait is bounded.
    std::string script =
        "\"$BIN\" --data-dir \"$DIR/data\" --size 1280x720 --vsync off --trace --screenshot "
        "\"$DIR/menu.png\" "
        "--at 1 --seconds 5 > \"$DIR/run.txt\" 2>&1 &\n"
        "game=$!\n"
        "i=0; while [ ! -f \"$DIR/menu.png\" ] && [ $i -lt 600 ] && kill -0 $game 2>/dev/null; do sleep "
        "0.05; "
        "i=$((i+1)); done\n"
        "[ -f \"$DIR/menu.png\" ] && timeout 20 xdotool search --sync --name '^Coachline$' mousemove "
        "--window %1 " +
        std::to_string(x) + " " + std::to_string(y) +
        " click 1\n"
        "wait $game\n";
    ProgramResult r = underXvfb(script);
    std::ifstream in(dir.path() / "run.txt");
    std::string run((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    skipWithoutWindow(run);
    ASSERT_EQ(r.exitCode, 0) << r.output << run;

    EXPECT_NE(run.find("scene \"Menu\" loaded"), std::string::npos) << run;
    EXPECT_NE(run.find("info Window: first frame drawn "), std::string::npos) << run;
    EXPECT_NE(run.find("window click \"PlayButton\""), std::string::npos) << run;
    EXPECT_NE(run.find("scene \"Garage\" loaded"), std::string::npos) << run;

    LoadedPicture shot = loadPng(dir.path() / "menu.png");
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    std::set<int> colours;
    for (const Rgb& p : shot.pixels) colours.insert(p.r << 16 | p.g << 8 | p.b);
    EXPECT_GT(colours.size(), 100u) << "the screenshot is blank or nearly one colour";
    // The button is drawn where the layout puts it, in its own green (#2ECC71).
    Rgb button = shot.at(static_cast<int>(play.x) + 8, static_cast<int>(play.y) + 8);
    EXPECT_NEAR(button.r, 0x2E, 8);
    EXPECT_NEAR(button.g, 0xCC, 8);
    EXPECT_NEAR(button.b, 0x71, 8);
    // The camera's background fills the sky, above the ground's horizon.
    Rgb sky = shot.at(kWidth - 20, 150);
    EXPECT_NEAR(sky.r, 0x5B, 8);
    EXPECT_NEAR(sky.b, 0xC7, 8);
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

}  // namespace
