/*
 * Runs the whole program on a scripted drive and checks the time stamps in its trace. The test
 * builds an asset folder from the program's materials and the fixture's, adds a build list with
 * the drive scene, and passes the script and an empty data folder to the run. The output is cut
 * into stamped lines, and each expected change is looked up from the stamp of the switch that
 * caused it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/weather_fixture.h"
#include "support/run_program.h"

using testing_support::fixtureFile;
using testing_support::readFile;
using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

constexpr double kFrame = 1.0 / 60;
// Within one frame, with the transcript's millisecond stamps.
constexpr double kOneFrame = kFrame + 1e-3;

// The player starts a drive in the default weather, picks rain, then night.
const char* const kScript = R"(# day, as nothing is saved yet
load WeatherDrive
wait 0.5
expect store Weather 0
expect shown Fog
expect hidden Rain
expect shown DaySelected
expect not-interactable DayButton
tap RainButton
expect not-interactable NightButton
expect hidden Fog
wait 2.9
expect hidden Rain
wait 0.2
expect shown Rain
expect shown Fog
expect interactable NightButton
expect not-interactable RainButton
expect store Weather 1
tap NightButton
expect hidden Rain
expect hidden Fog
wait 2.9
expect hidden Fireflies
expect hidden HeadlightL
wait 0.2
expect shown Fireflies
expect shown HeadlightL
expect shown HeadlightOffButton
expect hidden HeadlightOnButton
expect store Weather 2
)";

struct TraceLine {
    double time;
    std::string text;  // the category and what happened
};

// Keeps only the lines that open with a number and a space, and drops other output without
// complaint. For example, "0.500 weather switch to rain" becomes the time 0.5 and the text
// "weather switch to rain".
std::vector<TraceLine> traceLines(const std::string& output) {
    std::vector<TraceLine> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        auto space = line.find(' ');
        if (space == std::string::npos) continue;
        try {
            size_t used = 0;
            double t = std::stod(line.substr(0, space), &used);
            // std::stod stops at the first character it cannot read, so the number must fill the
            // whole first word: "3rd line" uses one character of three and is dropped. A word with
            // no number at all throws and is dropped too.
            if (used == space) lines.push_back({t, line.substr(space + 1)});
        } catch (const std::exception&) {
        }
    }
    return lines;
}

// The time of the first line at or after `after` that holds `text`; -1 when none does.
double timeOf(const std::vector<TraceLine>& lines, const std::string& text, double after = 0) {
    // Lines are searched in output order, so the first match wins. The small slack keeps a line
    // stamped exactly at `after`, despite rounding.
    for (const auto& l : lines)
        if (l.time >= after - 1e-9 && l.text.find(text) != std::string::npos) return l.time;
    return -1;
}

TEST(WeatherRun, ATracedDriveGoesFromDayToRainToNightWithEachChangeOnTime) {
    TempFolder assets;
    nlohmann::json materials =
        nlohmann::json::parse(readFile(std::string(COACHLINE_ASSET_DIR) + "/materials.json"));
    // Top-level keys in the fixture are added to the program's materials and replace those of the
    // same name.
    materials.update(nlohmann::json::parse(readFile(fixtureFile("weather_materials.json"))));
    assets.write("materials.json", materials.dump(2));
    // The inner braces make one object from the name and file pairs, and the braces around it make
    // the one-entry scene list.
    nlohmann::json build = {
        {"scenes", {{{"name", "WeatherDrive"}, {"file", fixtureFile("weather_drive.json")}}}}};
    assets.write("scenes/build.json", build.dump(2));
    // A fresh folder holds no saved weather, so the run starts in the default day.
    TempFolder data;
    auto script = data.write("weather.txt", kScript);

    auto run = runCoachline({"--script", script.string(), "--trace", "--data-dir", data.path().string()},
                            {"COACHLINE_ASSETS=" + assets.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = traceLines(run.output);
    SCOPED_TRACE(run.output);

    // Day, at once: the sky already shows the day entry.
    EXPECT_GE(timeOf(lines, "info Skybox material already set on the one you're trying to call."), 0);
    const double day = timeOf(lines, "weather switch to day");
    ASSERT_GE(day, 0);
    EXPECT_NEAR(timeOf(lines, "weather sun light #FFF4E5FF intensity 1.1, sky exposure 1.1"), day, kOneFrame);
    EXPECT_NEAR(timeOf(lines, "weather fog shown"), day, kOneFrame);

    // Rain: the sky, the light and the road over 2 s; rain and fog 3 s after the switch.
    const double rain = timeOf(lines, "weather switch to rain");
    // The script waits 0.5 s before it taps the rain button.
    ASSERT_NEAR(rain, 0.5, 1e-6);
    // Searching from the switch passes over the same text printed earlier, such as the fog of the
    // opening day. Exact equality means that the change carries the same stamp as the switch.
    EXPECT_EQ(timeOf(lines, "sky blending to skybox 1 (Skybox/Rain)", rain), rain);
    EXPECT_EQ(timeOf(lines, "weather fog hidden", rain), rain);
    // The end of a fade is allowed two frames and a millisecond, about 0.034 s, where the delayed
    // effects below get one frame.
    EXPECT_NEAR(timeOf(lines, "sky shows skybox 1", rain), rain + 2, kFrame + kOneFrame);
    EXPECT_NEAR(timeOf(lines, "weather sun light #9AA3ADFF intensity 0.6, sky exposure 0.7", rain), rain + 2,
                kFrame + kOneFrame);
    EXPECT_NEAR(timeOf(lines, "weather road wetness 1; weather buttons ready", rain), rain + 2,
                kFrame + kOneFrame);
    EXPECT_NEAR(timeOf(lines, "weather rain shown", rain), rain + 3, kOneFrame);
    EXPECT_NEAR(timeOf(lines, "weather fog shown", rain), rain + 3, kOneFrame);
    EXPECT_NEAR(timeOf(lines, "store Weather int 1"), rain, 1e-6);

    // Night: rain and fog off at once; fireflies and headlights 3 s later.
    const double night = timeOf(lines, "weather switch to night");
    // The script's waits add up to the night tap: 0.5 + 2.9 + 0.2 = 3.6 s.
    ASSERT_NEAR(night, 3.6, 1e-6);
    EXPECT_EQ(timeOf(lines, "weather rain hidden", night), night);
    EXPECT_EQ(timeOf(lines, "weather ambient #A8A8A801, mountains #2E3440FF", night), night);
    EXPECT_NEAR(timeOf(lines, "sky shows skybox 2", night), night + 2, kFrame + kOneFrame);
    EXPECT_NEAR(timeOf(lines, "weather sun light #3B4A7AFF intensity 0.25, sky exposure 0.35", night),
                night + 2, kFrame + kOneFrame);
    EXPECT_NEAR(timeOf(lines, "weather road wetness 0; weather buttons ready", night), night + 2,
                kFrame + kOneFrame);
    EXPECT_NEAR(timeOf(lines, "weather fireflies shown", night), night + 3, kOneFrame);
    EXPECT_NEAR(timeOf(lines, "weather headlights shown", night), night + 3, kOneFrame);
    // Below zero means absent: the trace must hold no such line from the night switch to the end
    // of the run.
    EXPECT_LT(timeOf(lines, "weather rain shown", night), 0) << "no rain after the night switch";
}

}  // namespace
