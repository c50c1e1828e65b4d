#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_folder.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

struct RunCase {
    int level;  // counted from 1, as on the command line
    int memoryMB;
};

class ClassicAutoplayTest : public ::testing::TestWithParam<RunCase> {};

// Each level is driven from its start through its zones to its last stop,
// and the completion is paid and recorded under the 0-based index.
TEST_P(ClassicAutoplayTest, TheAutoplayCompletesTheLevelAndItIsPaidAndRecorded) {
    const RunCase c = GetParam();
    TempFolder data;
    auto run = runCoachline({"--headless", "--autoplay", "classic:" + std::to_string(c.level), "--memory-mb",
                             std::to_string(c.memoryMB), "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay classic:" + std::to_string(c.level) + " complete after"),
              std::string::npos)
        << run.output;
    auto dump = runCoachline({"store", "dump", "--data-dir", data.path().string()});
    EXPECT_NE(dump.output.find("TotalCash\tint\t500\n"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("Level" + std::to_string(c.level - 1) + "\tint\t1\n"), std::string::npos)
        << dump.output;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ClassicAutoplayTest,
                         ::testing::Values(RunCase{1, 8192}, RunCase{2, 8192}, RunCase{3, 8192},
                                           RunCase{4, 8192}, RunCase{5, 8192}, RunCase{6, 8192},
                                           RunCase{7, 8192}, RunCase{8, 8192}, RunCase{9, 8192}));

// A small device starts at the wheel; the cut scenes and the second pick-up
// still hold the bus and hand it back.
INSTANTIATE_TEST_SUITE_P(SmallDevice, ClassicAutoplayTest,
                         ::testing::Values(RunCase{2, 1024}, RunCase{5, 1024}, RunCase{6, 1024}));

TEST(ClassicAutoplayLimits, ThereIsNoTenthLevel) {
    TempFolder data;
    auto run = runCoachline({"--headless", "--autoplay", "classic:10", "--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("autoplay: mode \"classic\" has levels 1 to 9; there is no level 10"),
              std::string::npos)
        << run.output;
}

}  // namespace
