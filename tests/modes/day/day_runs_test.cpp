#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_folder.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

class DayAutoplayTest : public ::testing::TestWithParam<int> {};

// The autoplay drives to the stop, boards, drives through the level's events
// to the destination and answers the results as a player would: "later" on
// the rating (500 coins and the level recorded), then "collect" (500 more).
TEST_P(DayAutoplayTest, TheAutoplayCompletesTheLevelAndItIsPaidAndRecorded) {
    const int level = GetParam();
    TempFolder data;
    auto run = runCoachline(
        {"--headless", "--autoplay", "day:" + std::to_string(level), "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay day:" + std::to_string(level) + " complete after"), std::string::npos)
        << run.output;
    auto dump = runCoachline({"store", "dump", "--data-dir", data.path().string()});
    EXPECT_NE(dump.output.find("TotalCash\tint\t1000\n"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("LevelDay" + std::to_string(level - 1) + "\tint\t1\n"), std::string::npos)
        << dump.output;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, DayAutoplayTest, ::testing::Range(1, 11));

}  // namespace
