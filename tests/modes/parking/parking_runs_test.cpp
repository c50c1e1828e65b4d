/*
 * Runs the whole program without a window for each parking level, lets the autoplay finish it, and
 * then reads the saved data back with a second run of the program. Both runs are given the same
 * temporary folder, which is how the second sees what the first saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_folder.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

class ParkingAutoplayTest : public ::testing::TestWithParam<int> {};

// The autoplay drives into the bay and takes the reward; odd levels (2, 4, …
// counted from 1) pass on the rating, which pays and records the level.
TEST_P(ParkingAutoplayTest, TheAutoplayParksAndIsPaid) {
    const int level = GetParam();
    TempFolder data;
    auto run = runCoachline(
        {"--headless", "--autoplay", "parking:" + std::to_string(level), "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay parking:" + std::to_string(level) + " complete after"),
              std::string::npos)
        << run.output;
    auto dump = runCoachline({"store", "dump", "--data-dir", data.path().string()});
    // The command counts levels from 1, the store from 0. Level 2 gives (2 - 1) % 2 = 1, so it
    // passes the rating: 1000 is paid and the key is LevelParking1. Level 1 gives 0: 500 and
    // LevelParking0.
    const bool rated = (level - 1) % 2 != 0;
    EXPECT_NE(dump.output.find(std::string("TotalCash\tint\t") + (rated ? "1000" : "500") + "\n"),
              std::string::npos)
        << dump.output;
    EXPECT_NE(dump.output.find("LevelParking" + std::to_string(level - 1) + "\tint\t1\n"), std::string::npos)
        << "every completed level is recorded\n"
        << dump.output;
}

// The end of Range is left out, so this runs levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ParkingAutoplayTest, ::testing::Range(1, 11));

}  // namespace
