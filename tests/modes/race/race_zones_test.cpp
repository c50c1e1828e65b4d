/*
 * Puts the player's vehicle into trigger zones and sends vehicles across the finish line, then
 * checks clock, drag, panels, sounds, cash and result. Each test starts a level first, and nearly
 * all skip its intro before touching a zone. Control goes from the zone or line through the
 * vehicle's script or RaceFinish to the level's manager, whose state the tests read back. Delayed
 * effects are bracketed by stepping time to just before and just after the moment they are due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/collision.h"
#include "engine/widgets.h"
#include "kit/control_buttons.h"
#include "modes/race/player_race.h"
#include "modes/race/race_fixture.h"

using testing_support::RaceFixture;

namespace {

class RaceZonesTest : public RaceFixture {};

// ---- The player's vehicle ----

TEST_F(RaceZonesTest, TheBrakeZoneBrakesAndStays) {
    startLevel(0);
    skipIntro();
    engine::GameObject& zone = enterNewZone("complete");
    EXPECT_EQ(drag(vehicle()), race::kBrakeDrag);
    // A zone that removed itself would be gone by now: the checkpoint test waits the same two
    // frames and expects its zone to be dead.
    stepFrames(2);
    EXPECT_TRUE(zone.isLive());
    EXPECT_TRUE(shown(manager().ui));
}

class CheckpointTest : public RaceFixture, public ::testing::WithParamInterface<race::Checkpoint> {};

// A checkpoint sets the time left to its own value, however much was left.
TEST_P(CheckpointTest, ACheckpointSetsTheTimeLeftAndGoesAway) {
    const race::Checkpoint c = GetParam();
    startLevel(2);
    GameManagerRace& m = manager();
    skipIntro();
    // With 17 s left, setting and adding give different answers: checkpoint2 must leave 12, where
    // adding would leave 29.
    stepSeconds(3);  // 17 s left
    // The Ref turns false once its object is destroyed, so the zone's removal can be tested below
    // without touching a dead object.
    engine::Ref<engine::GameObject> zone(makeZone(std::string(c.tag)));
    enter(*zone);
    EXPECT_EQ(m.countdownTime, c.seconds);
    EXPECT_TRUE(playing(race::kCheckpointChime));
    EXPECT_TRUE(shown(vehicle().child(race::kCheckpointEffectChild)));
    stepFrames(2);
    EXPECT_FALSE(zone);
    // The effect lasts two seconds from the moment of entry. The two frames and these 1.9 s stay
    // just short of that, and the next 0.2 s pass it.
    stepSeconds(1.9);
    EXPECT_TRUE(shown(vehicle().child(race::kCheckpointEffectChild)));
    stepSeconds(0.2);
    EXPECT_FALSE(shown(vehicle().child(race::kCheckpointEffectChild)));
    // An ordinary checkpoint leaves the clock running; only the final one stops it and hides its
    // image.
    EXPECT_TRUE(m.Timerisrunning);
    EXPECT_TRUE(shown(m.Timerimage));
}

// The tag becomes the test's name, so each tag in the table must be unique and made of letters,
// digits or underscores. A new row in the table gets its own test without a change here.
INSTANTIATE_TEST_SUITE_P(EveryTag, CheckpointTest, ::testing::ValuesIn(race::kCheckpoints),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(RaceZonesTest, ACheckpointInARaceSetsTheTimeThatNothingReads) {
    startLevel(0);
    skipIntro();
    enterNewZone("checkpoint5");
    EXPECT_EQ(manager().countdownTime, 24);
    EXPECT_FALSE(manager().Timerisrunning);
    // Thirty seconds is more than the 24 just set, so a clock that had been started by the
    // checkpoint would reach zero and write its message.
    stepSeconds(30);
    EXPECT_EQ(manager().countdownTime, 24);
    EXPECT_NE(manager().countdownText->text, "Time's up!");
}

TEST_F(RaceZonesTest, TheLastCheckpointStopsTheClockAndALaterCheckpointOnlySetsIt) {
    startLevel(2);
    GameManagerRace& m = manager();
    skipIntro();
    // About 14.5 s of the 20 are left. The half second keeps the value away from a whole number,
    // so small timing differences cannot change the truncated text, "Time: 14s".
    stepSeconds(5.5);
    enterNewZone("finalcheckpoint");
    const float left = m.countdownTime;
    EXPECT_FALSE(m.Timerisrunning);
    EXPECT_FALSE(shown(m.Timerimage));
    EXPECT_TRUE(playing(race::kCheckpointChime));
    EXPECT_TRUE(effectShown(race::kCheckpointEffectChild));
    stepSeconds(10);
    EXPECT_EQ(m.countdownTime, left);
    EXPECT_EQ(m.countdownText->text, "Time: " + std::to_string(static_cast<int>(left)) + "s");

    enterNewZone("checkpoint2");
    // The value changes although the clock is stopped, and setting it must not start the clock
    // again.
    EXPECT_EQ(m.countdownTime, 12);
    stepSeconds(30);  // the stopped clock never runs out
    EXPECT_EQ(m.countdownTime, 12);
    EXPECT_EQ(m.countdownText->text, "Time: 12s");
    EXPECT_FALSE(shown(m.loseimg));
    EXPECT_FALSE(shown(m.fail_p));
}

// The line of a time trial: the finish view on the trial levels, then the
// level completes six seconds later.
class FinalLineTest : public RaceFixture, public ::testing::WithParamInterface<int> {};

TEST_P(FinalLineTest, TheFinalLineCompletesTheLevelSixSecondsLater) {
    const int L = GetParam();
    startLevel(L);
    GameManagerRace& m = manager();
    skipIntro();
    engine::Ref<engine::GameObject> zone(enterNewZone("final"));
    EXPECT_FALSE(shown(m.ui));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(playing(race::kFinishSound));
    EXPECT_TRUE(playing(race::kApplause));
    // Level 0 is the one race in the list. The same zone completes it too, but without the
    // destination camera and the finish effect.
    const bool trial = race::isTimeTrial(L);
    EXPECT_EQ(shown(m.destinationcam[L]), trial);
    EXPECT_EQ(effectShown(race::kFinishEffectChild), trial);
    stepFrames(1);
    EXPECT_FALSE(zone);
    // One frame and 5.9 s fall just inside the six seconds, and the next 0.2 s go past them.
    stepSeconds(5.9);
    EXPECT_FALSE(shown(m.v_panel));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(m.v_panel));
    stepSeconds(4);
    EXPECT_TRUE(shown(m.completepanel));
    // The exact sum also shows that the level is paid once, not again with each panel.
    EXPECT_EQ(cash(), 500);
    EXPECT_TRUE(levelRecorded(L));
}

INSTANTIATE_TEST_SUITE_P(TrialsAndARace, FinalLineTest, ::testing::Values(2, 4, 6, 9, 0));

TEST_F(RaceZonesTest, AFinishedTrialCanNoLongerRunOutOfTime) {
    startLevel(9);
    GameManagerRace& m = manager();
    skipIntro();
    stepSeconds(18);  // the last checkpoint was missed: 2 s left
    enterNewZone("final");
    // Twelve seconds outlast both the 2 s left on the clock and the ten or so that completing
    // takes, so a late failure or a missing panel would show.
    stepSeconds(12);
    EXPECT_NE(m.countdownText->text, "Time's up!");
    EXPECT_FALSE(shown(m.loseimg));
    EXPECT_FALSE(shown(m.fail_p));
    EXPECT_TRUE(shown(m.completepanel));
}

TEST_F(RaceZonesTest, TheLineReachedAfterTheTimeRanOutDoesNotComplete) {
    startLevel(6);
    GameManagerRace& m = manager();
    skipIntro();
    // The assertion must stop the test here: with time still left, the line would complete the
    // level and the checks below would describe another case.
    ASSERT_TRUE(stepUntil([&] { return m.countdownText->text == "Time's up!"; }, 21));
    enterNewZone("final");
    // Completing takes about ten seconds, six to the first panel and four to the second, so a line
    // that still counted would have shown both by now.
    stepSeconds(11);
    EXPECT_TRUE(shown(m.fail_p));
    EXPECT_FALSE(shown(m.v_panel));
    EXPECT_FALSE(shown(m.completepanel));
    EXPECT_EQ(cash(), 0);
}

TEST_F(RaceZonesTest, TheCrowdZoneApplaudsAndOtherZonesAreIgnored) {
    startLevel(0);
    skipIntro();
    // Silenced first, so that the applause heard below can only come from the zone.
    manager().allsounds[race::kApplause]->stop();
    enterNewZone("clap");
    EXPECT_TRUE(playing(race::kApplause));
    engine::GameObject& other = enterNewZone("stoppoint");
    stepFrames(2);
    EXPECT_TRUE(other.isLive());
    EXPECT_TRUE(shown(manager().ui));
    // The suffix matters: a float drag of 0.01 is not equal to the double 0.01, while whole drags
    // such as 20 compare exactly.
    EXPECT_EQ(drag(vehicle()), 0.01f);
}

TEST_F(RaceZonesTest, AnyBumpLetsGoOfTheCruiseControl) {
    startLevel(0);
    GameManagerRace& m = manager();
    m.Cruze();
    auto pedal = m.racebtn->getInChildren<kit::AcceleratorButton>(true);
    // The cruise control works by holding the accelerator down. Unless it is held here, finding it
    // released after the bump would prove nothing.
    ASSERT_TRUE(pedal->pressed);
    engine::Collision bump;
    bump.relativeSpeed = 0.5f;
    // The collision goes straight to the script's handler, so no physics step is needed, and the
    // low speed shows that a light touch is enough.
    engine::Lifecycle::collisionEnter(*vehicle().get<PlayerRace>(), bump);
    EXPECT_FALSE(pedal->pressed);
    EXPECT_TRUE(m.cruizebtn->get<engine::Button>()->interactable);
}

TEST_F(RaceZonesTest, AVehicleWithoutItsManagerReportsTheZoneAndLeavesTheLevelAlone) {
    startLevel(2);
    skipIntro();
    auto script = vehicle().get<PlayerRace>();
    // Only the script's own reference is cleared. The manager stays in the scene, so its clock can
    // still be read below.
    script->manager = {};
    enterNewZone("checkpoint");
    EXPECT_TRUE(log.contains(
        "PlayerRace on \"Players0\" has no manager; the zone \"checkpointzone\" is not counted"));
    EXPECT_EQ(manager().countdownTime, 20);
}

// ---- The finish line of an opponent race ----

struct WinCase {
    int level;
    // Expected drags once the race is decided, in the order of opponent(k). Only the entries
    // listed are compared, so another opponent in a level needs another entry here.
    std::vector<float> opponentDrags;  // [0] the leader
};

class PlayerWinsTest : public RaceFixture, public ::testing::WithParamInterface<WinCase> {};

TEST_P(PlayerWinsTest, ThePlayerFirstBrakesTheFieldAndPlaysTheCeremonyBeforeCompleting) {
    const WinCase c = GetParam();
    startLevel(c.level);
    GameManagerRace& m = manager();
    skipIntro();
    // Held from before the crossing, because the line is removed later and its Ref must show when.
    engine::Ref<engine::GameObject> line(finishLine()->object());
    cross(vehicle());
    EXPECT_EQ(m.result(), GameManagerRace::Result::Won);
    // For level 3 the list {20, 10} means opponent 0 is braked to 20 and opponent 1 to 10, both at
    // the moment of crossing.
    for (size_t k = 0; k < c.opponentDrags.size(); ++k)
        EXPECT_EQ(drag(opponent(static_cast<int>(k))), c.opponentDrags[k]) << "opponent " << k;
    EXPECT_FALSE(shown(m.ui));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(playing(race::kFinishSound));
    EXPECT_TRUE(playing(race::kApplause));
    EXPECT_TRUE(shown(m.destinationcam[c.level]));
    EXPECT_TRUE(effectShown(race::kFinishEffectChild));
    EXPECT_FALSE(shown(m.cermony));

    // The finish view lasts five seconds. At 4.9 s the line still stands; at 5.1 s it is gone and
    // the ceremony has replaced the view.
    stepSeconds(4.9);
    EXPECT_TRUE(line);
    stepSeconds(0.2);
    EXPECT_FALSE(line);
    EXPECT_FALSE(shown(m.destinationcam[c.level]));
    EXPECT_TRUE(shown(m.cermony));
    // This reaches 10.9 s after the crossing. The first panel is due at 11 s, six seconds after
    // the ceremony begins, and the second about four seconds later.
    stepSeconds(5.8);
    EXPECT_FALSE(shown(m.v_panel));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(m.v_panel));
    stepSeconds(4.05);
    EXPECT_TRUE(shown(m.completepanel));
    EXPECT_EQ(cash(), 500);
    EXPECT_TRUE(levelRecorded(c.level));
    EXPECT_FALSE(shown(m.fail_p));
}

// These are the levels from 0 to 9 that are not time trials; the trials have no opponents' line to
// win.
INSTANTIATE_TEST_SUITE_P(EveryRace, PlayerWinsTest,
                         ::testing::Values(WinCase{0, {20}}, WinCase{1, {20}}, WinCase{3, {20, 10}},
                                           WinCase{5, {20, 10, 10, 10}}, WinCase{7, {20, 20}},
                                           WinCase{8, {20, 20, 20, 20}}));

class OpponentWinsTest : public RaceFixture, public ::testing::WithParamInterface<WinCase> {};

TEST_P(OpponentWinsTest, AnOpponentFirstLosesTheRaceAndRemovesTheLine) {
    const WinCase c = GetParam();
    startLevel(c.level);
    GameManagerRace& m = manager();
    skipIntro();
    // This Ref holds the component, which is needed for the second arrival below and shows when
    // the line has gone.
    engine::Ref<RaceFinish> line = finishLine();
    cross(opponent(0));
    EXPECT_EQ(m.result(), GameManagerRace::Result::Lost);
    for (size_t k = 0; k < c.opponentDrags.size(); ++k)
        EXPECT_EQ(drag(opponent(static_cast<int>(k))), c.opponentDrags[k]) << "opponent " << k;
    EXPECT_FALSE(shown(m.ui));
    EXPECT_EQ(drag(vehicle()), race::kPlayerBrakeOnLoss);
    EXPECT_TRUE(shown(m.loseimg));
    // The player's arrival in the same frame counts for nothing; after it the line is gone.
    engine::Lifecycle::triggerEnter(*line, vehicle());
    // After a loss the line goes within a frame, whereas after a win it stays for five seconds.
    stepFrames(1);
    EXPECT_FALSE(line);
    EXPECT_FALSE(finishLine());
    EXPECT_FALSE(shown(m.cermony));
    stepSeconds(4.9);
    EXPECT_FALSE(shown(m.fail_p));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(m.fail_p));
    EXPECT_EQ(engine.audio().masterVolume(), 0);
    // About 17 s have now passed since the crossing, more than the 15 a win needs to reach its
    // last panel, so a late completion would be seen.
    stepSeconds(12);
    EXPECT_FALSE(shown(m.v_panel));
    EXPECT_FALSE(shown(m.completepanel));
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(levelRecorded(c.level));
}

// The leader gets 3 here instead of the 20 of a lost race for him. In levels 7 and 8 the followers
// change as well, from 20 to 10, while in levels 3 and 5 they keep their 10.
INSTANTIATE_TEST_SUITE_P(EveryRace, OpponentWinsTest,
                         ::testing::Values(WinCase{0, {3}}, WinCase{1, {3}}, WinCase{3, {3, 10}},
                                           WinCase{5, {3, 10, 10, 10}}, WinCase{7, {3, 10}},
                                           WinCase{8, {3, 10, 10, 10}}));

// The first across decides the race: an opponent crossing during the
// winner's ceremony, before the line goes, loses the player nothing.
TEST_F(RaceZonesTest, AnOpponentCrossingDuringTheCeremonyChangesNothing) {
    startLevel(3);
    GameManagerRace& m = manager();
    skipIntro();
    cross(vehicle());
    // Two seconds is well inside the five for which the line remains, so the opponent really has a
    // line to cross.
    stepSeconds(2);
    cross(opponent(1));
    // A loss would have set the leader's drag to 3; 20 is the value from the player's win.
    EXPECT_EQ(drag(opponent(0)), 20);
    EXPECT_NE(drag(vehicle()), race::kPlayerBrakeOnLoss);
    EXPECT_FALSE(shown(m.loseimg));
    stepSeconds(14);
    EXPECT_FALSE(shown(m.fail_p));
    EXPECT_TRUE(shown(m.completepanel));
    // Losing turns the master volume down to 0, so full volume is one more sign that no loss was
    // started.
    EXPECT_EQ(engine.audio().masterVolume(), 1);
}

TEST_F(RaceZonesTest, OnlyThePlayerAndTheOpponentsCountAtTheLine) {
    startLevel(0);
    skipIntro();
    engine::GameObject& stranger = make("stranger");
    stranger.setTag("Untagged");
    cross(stranger);
    EXPECT_EQ(manager().result(), GameManagerRace::Result::Racing);
    EXPECT_TRUE(shown(manager().ui));

    // The stranger did not use up the line, so the same one serves again, now without its manager.
    finishLine()->manager = {};
    cross(vehicle());
    EXPECT_TRUE(
        log.contains("RaceFinish on \"finish0\" has no manager; \"Players0\" crossing it is not counted"));
    EXPECT_TRUE(shown(manager().ui));
}

TEST_F(RaceZonesTest, AnOpponentWithoutABodyIsReported) {
    startLevel(1);
    skipIntro();
    auto line = finishLine();
    engine::GameObject& ghost = make("ghost");
    // The first opponent is replaced by an object with no physics body. The win must still count,
    // with only that opponent's braking left out.
    line->enemy.items()[0] = engine::Ref<engine::GameObject>(ghost);
    cross(vehicle());
    EXPECT_TRUE(log.contains("RaceFinish on \"finish1\": opponent \"ghost\" has no physics body to brake"));
    EXPECT_EQ(manager().result(), GameManagerRace::Result::Won);
}

}  // namespace
