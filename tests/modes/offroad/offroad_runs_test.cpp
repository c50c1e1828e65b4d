#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_folder.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

class OffroadAutoplayTest : public ::testing::TestWithParam<int> {};

// The autoplay sits out the intro, drives the track through its stop and
// checkpoints to the arrival, and takes the reward; the odd levels (2, 4, …
// counted from 1) pass on the rating, which pays and records the level.
TEST_P(OffroadAutoplayTest, TheAutoplayArrivesAndIsPaid) {
    const int level = GetParam();
    TempFolder data;
    auto run = runCoachline(
        {"--headless", "--autoplay", "offroad:" + std::to_string(level), "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay offroad:" + std::to_string(level) + " complete after"),
              std::string::npos)
        << run.output;
    auto dump = runCoachline({"store", "dump", "--data-dir", data.path().string()});
    const bool rated = (level - 1) % 2 != 0;
    EXPECT_NE(dump.output.find(std::string("TotalCash\tint\t") + (rated ? "1000" : "500") + "\n"),
              std::string::npos)
        << dump.output;
    EXPECT_NE(dump.output.find("Level" + std::to_string(level - 1) + "\tint\t1\n"), std::string::npos)
        << "every completed level is recorded\n"
        << dump.output;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, OffroadAutoplayTest, ::testing::Range(1, 11));

}  // namespace
