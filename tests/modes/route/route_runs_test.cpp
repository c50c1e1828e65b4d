/*
 * Runs the whole program as a separate process, once per play, and judges it from outside. Each
 * test gives the run its own data folder, so no saved progress carries over from another test. The
 * verdict comes from the exit code and, for completed levels, from a second run that dumps the
 * store the first one left in that folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_folder.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

std::string scriptFile(const std::string& name) {
    return std::string(COACHLINE_TEST_FIXTURES) + "/modes/route/" + name;
}

// What the saved store holds after a run, as "key type value" lines.
std::string storeOf(const TempFolder& data) {
    auto dump = runCoachline({"store", "dump", "--data-dir", data.path().string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    return dump.output;
}

TEST(RouteRunTest, AScriptedPlayOfLevelOneEndsOnTheCompletePanelWithItsPay) {
    TempFolder data;
    auto run = runCoachline({"--script", scriptFile("level1.script"), "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string saved = storeOf(data);
    // Keys, types and values are parted by tabs, and the closing newline pins the whole value: a
    // pay of 5000 would not match.
    EXPECT_NE(saved.find("TotalCash\tint\t500\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Leveloffroad0\tint\t1\n"), std::string::npos) << saved;
}

// The driver waits out of sight on the seated levels, tagged "Player" like
// the bus: the script's zones are entered by the bus the player drives.
TEST(RouteRunTest, OnASeatedLevelTheBusEntersTheStopAndTheControlsGoAtOnce) {
    TempFolder data;
    auto run =
        runCoachline({"--script", scriptFile("seated_stop.script"), "--data-dir", data.path().string()});
    // The exit code is the sole verdict here; the output is printed only to explain a failure.
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

class RouteAutoplayTest : public ::testing::TestWithParam<int> {};

TEST_P(RouteAutoplayTest, TheAutoplayCompletesTheLevelAndItIsPaidAndRecorded) {
    const int level = GetParam();
    TempFolder data;
    auto run = runCoachline(
        {"--headless", "--autoplay", "route:" + std::to_string(level), "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay route:" + std::to_string(level) + " complete after"),
              std::string::npos)
        << run.output;
    std::string saved = storeOf(data);
    EXPECT_NE(saved.find("TotalCash\tint\t500\n"), std::string::npos) << saved;
    // Levels count from 1 on the command line but from 0 in the saved keys, so route:6 is recorded
    // under Leveloffroad5.
    EXPECT_NE(saved.find("Leveloffroad" + std::to_string(level - 1) + "\tint\t1\n"), std::string::npos)
        << saved;
}

// The end of the range is left out, so this runs levels 1 to 6.
INSTANTIATE_TEST_SUITE_P(EveryLevel, RouteAutoplayTest, ::testing::Range(1, 7));

}  // namespace
