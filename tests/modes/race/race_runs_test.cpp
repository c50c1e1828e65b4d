#include <gtest/gtest.h>

#include <string>

#include "modes/race/race_fixture.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

using testing_support::RaceFixture;
using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

class RaceAutoplayTest : public ::testing::TestWithParam<int> {};

// The autoplay starts the game, picks the level and drives the racing line:
// it beats every field of opponents and makes every checkpoint in time.
TEST_P(RaceAutoplayTest, TheAutoplayWinsTheLevelAndIsPaid) {
    const int level = GetParam();
    TempFolder data;
    auto run = runCoachline(
        {"--headless", "--autoplay", "race:" + std::to_string(level), "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay race:" + std::to_string(level) + " complete after"),
              std::string::npos)
        << run.output;
    auto dump = runCoachline({"store", "dump", "--data-dir", data.path().string()});
    EXPECT_NE(dump.output.find("TotalCash\tint\t500\n"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("LevelRacing" + std::to_string(level - 1) + "\tint\t1\n"), std::string::npos)
        << dump.output;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RaceAutoplayTest, ::testing::Range(1, 11));

class RaceOnTheRoadTest : public RaceFixture {};

// Nobody at the wheel: the opponents' drivers take them round to the line,
// the leader wins and the level is lost.
TEST_F(RaceOnTheRoadTest, OpponentsDriveToTheLineAndWinWhenThePlayerStaysAtTheStart) {
    startLevel(3);
    GameManagerRace& m = manager();
    auto leaderStart = opponent(0).transform().position();
    skipIntro();
    for (int second = 0; second < 120 && !shown(m.loseimg); ++second) stepSeconds(1);
    ASSERT_TRUE(shown(m.loseimg));
    EXPECT_GT(engine::Vec3::distance(opponent(0).transform().position(), leaderStart), 300);
    EXPECT_FALSE(finishLine());
    stepSeconds(5.1);
    EXPECT_EQ(m.autoplayOutcome(), kit::LevelOutcome::Failed);
}

// A time trial's gates come at the times the clock gives: driven along the
// line, the clock never runs out before the last checkpoint stops it.
TEST_F(RaceOnTheRoadTest, TheTrialsGatesAreEachWithinTheTimeTheLastOneGave) {
    for (int L : {2, 4, 6, 9}) {
        SCOPED_TRACE("level " + std::to_string(L));
        startLevel(L);
        GameManagerRace& m = manager();
        ASSERT_TRUE(m.routes.inRange(L));
        skipIntro();
        auto& driver = vehicle().add<kit::AIDriver>();
        std::vector<engine::Ref<engine::GameObject>> line;
        for (const auto& p : m.routes[L]->children()) line.emplace_back(*p);
        driver.setRoute(line);
        driver.targetSpeed = m.autoplaySpeed();
        for (int second = 0; second < 150 && !shown(m.v_panel) && !shown(m.loseimg); ++second) stepSeconds(1);
        EXPECT_TRUE(shown(m.v_panel));
        EXPECT_FALSE(shown(m.loseimg));
        EXPECT_FALSE(m.Timerisrunning);
        EXPECT_GE(m.countdownTime, 3) << "too close a finish for the line's speed";
    }
}

}  // namespace
