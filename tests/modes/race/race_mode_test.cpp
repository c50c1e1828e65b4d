/*
 * Plays the race mode in its real scene from intro and countdown through the time trial's clock to
 * results, panels, weather and driving aids, and checks the level tables on their own. A level
 * runs its intro, then the counting overlay, and after that either releases its opponents or
 * starts the clock. Tests step game time to points just before and after each change. Cash, sound
 * volume and time scale are often set to a contrary value first, to show that the mode sets them
 * itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "kit/control_buttons.h"
#include "kit/vehicle_controller.h"
#include "modes/race/race_fixture.h"

using testing_support::RaceFixture;

namespace {

class RaceModeTest : public RaceFixture {};

TEST_F(RaceModeTest, StartShowsTheLevelAndVehicleOnItsStartPoseAndPlaysTheIntro) {
    engine.audio().setMasterVolume(0);  // the race level screen leaves it off
    // With time and sound both off beforehand, the checks for 1 below show that the start of the
    // level turns them on.
    engine::Time::setTimeScale(0);
    // Different numbers for level and vehicle, so that swapping the two indexes would be caught.
    startLevel(3, 2);
    GameManagerRace& m = manager();
    EXPECT_TRUE(shown(m.levels[3]));
    EXPECT_FALSE(shown(m.levels[0]));
    EXPECT_TRUE(shown(m.Players[2]));
    EXPECT_FALSE(shown(m.Players[0]));
    auto start = m.startpos[3]->transform().position();
    auto at = vehicle().transform().position();
    EXPECT_NEAR(at.x, start.x, 0.5);
    EXPECT_NEAR(at.z, start.z, 0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine.audio().masterVolume(), 1);
    EXPECT_EQ(engine.render().targetFrameRate, 0);
    EXPECT_EQ(engine.render().sleepTimeout, engine::RenderSettings::kNeverSleep);
    EXPECT_GE(m.Audio, 0);
    EXPECT_LE(m.Audio, 4);
    // The intro: controls away, the level's own shot and sound.
    EXPECT_FALSE(shown(m.ui));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(m.Level_cams[3]));
    EXPECT_TRUE(playing(race::kRaceIntro));
    EXPECT_FALSE(playing(race::kTrialIntro));
    EXPECT_FALSE(m.Timerisrunning);
}

struct MemoryCase {
    int memoryMB;
    float farClip;  // 300 is the camera's own, left alone at a band's edge
};

// The camera is compared after loading, so each row needs its memory set before startLevel().
class RaceMemoryTest : public RaceFixture, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(RaceMemoryTest, TheFarClipPlaneFollowsTheDevicesMemory) {
    engine.device().overrideMemoryMB(GetParam().memoryMB);
    startLevel(0);
    EXPECT_EQ(manager().rcc_cam->get<engine::Camera>()->farClipPlane, GetParam().farClip);
}

// Both limits belong to no band: above 5000 MB the plane is at 250, between 2050 and 5000 at 180,
// below 2050 at 80, while exactly 5000 or 2050 leaves the camera's 300.
INSTANTIATE_TEST_SUITE_P(Bands, RaceMemoryTest,
                         ::testing::Values(MemoryCase{5001, 250}, MemoryCase{5000, 300},
                                           MemoryCase{4999, 180}, MemoryCase{2051, 180},
                                           MemoryCase{2050, 300}, MemoryCase{2049, 80}));

// ---- The intro and the start ----

struct IntroCase {
    int level;
    // Seconds of the intro shot, then of the counting overlay that follows it; the race starts at
    // their sum.
    float intro, overlay;
    int introSound;
    std::vector<int> released;  // positions in enemybus
    // Whether the applause is playing just after the start.
    bool applause;
};

class RaceIntroTest : public RaceFixture, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(RaceIntroTest, TheIntroThenTheOverlayThenTheRaceStarts) {
    const IntroCase c = GetParam();
    startLevel(c.level);
    GameManagerRace& m = manager();
    // Opponents are in the scene from the beginning; being released means that their AIDriver is
    // enabled.
    auto released = [&](int index) { return m.enemybus[index]->get<kit::AIDriver>()->enabled(); };

    // On level 0, with 22 s and 5 s, the four stops fall at 21.9, 22.1, 26.9 and 27.1 s: either
    // side of the end of the intro, then either side of the end of the overlay.
    stepSeconds(c.intro - 0.1);
    EXPECT_FALSE(shown(m.counting));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(m.counting));
    EXPECT_TRUE(shown(m.Level_cams[c.level]));
    EXPECT_FALSE(shown(m.ui));
    stepSeconds(c.overlay - 0.2);
    EXPECT_TRUE(shown(m.counting));
    // Until the overlay ends no opponent may move, not even one of another level.
    for (int i = 0; i < race::kOpponentCount; ++i) EXPECT_FALSE(released(i)) << "enemybus " << i;

    stepSeconds(0.2);
    EXPECT_FALSE(shown(m.counting));
    EXPECT_FALSE(shown(m.Level_cams[c.level]));
    EXPECT_FALSE(playing(c.introSound));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(shown(m.ui));
    EXPECT_EQ(playing(race::kApplause), c.applause);
    // Goes through the whole list, so an opponent released on the wrong level is caught as well as
    // one left behind.
    for (int i = 0; i < race::kOpponentCount; ++i) {
        const bool expected = std::find(c.released.begin(), c.released.end(), i) != c.released.end();
        EXPECT_EQ(released(i), expected) << "enemybus " << i;
    }
    // A level without opponents is a time trial: it shows the timer image and runs the clock,
    // which a level with opponents must not do.
    const bool trial = c.released.empty();
    EXPECT_EQ(shown(m.Timerimage), trial);
    EXPECT_EQ(m.Timerisrunning, trial);
}

// Opponents are not shared between levels: each race level has its own positions in enemybus, from
// 0 on level 0 to 10 to 13 on level 8.
INSTANTIATE_TEST_SUITE_P(EveryLevel, RaceIntroTest,
                         ::testing::Values(IntroCase{0, 22, 5, race::kRaceIntro, {0}, true},
                                           IntroCase{1, 22, 5, race::kRaceIntro, {1}, true},
                                           IntroCase{2, 10, 8, race::kTrialIntro, {}, true},
                                           IntroCase{3, 22, 5, race::kRaceIntro, {2, 3}, true},
                                           IntroCase{4, 10, 8, race::kTrialIntro, {}, true},
                                           IntroCase{5, 22, 5, race::kRaceIntro, {4, 5, 6, 7}, true},
                                           IntroCase{6, 10, 8, race::kTrialIntro, {}, true},
                                           IntroCase{
                                               7, 22, 5, race::kRaceIntro, {8, 9}, false},  // no applause
                                           IntroCase{8, 22, 5, race::kRaceIntro, {10, 11, 12, 13}, true},
                                           IntroCase{9, 10, 8, race::kTrialIntro, {}, true}));

// Without a plan there is no intro to wait for, so two frames are enough to get the controls and
// the driving camera.
TEST_F(RaceModeTest, ALevelOutsideTheTableIsReportedAndStillHandsOverTheControls) {
    startLevel(12);
    EXPECT_TRUE(
        log.contains("GameManagerRace.levels: element 12 is out of range (the list has 10 elements)"));
    EXPECT_TRUE(log.contains(
        "GameManagerRace: level 12 is not a race level; it starts without an intro, opponents or clock"));
    stepFrames(2);
    EXPECT_TRUE(shown(manager().ui));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_FALSE(manager().Timerisrunning);
}

TEST_F(RaceModeTest, AnOpponentWithoutItsDriverIsReportedAndTheOthersStillGo) {
    startLevel(3);
    GameManagerRace& m = manager();
    // The component is removed and a frame passes before the intro is run, so it is gone by the
    // time the opponents are released. Level 3 has two, 2 and 3, and the second must not suffer
    // for the first.
    m.enemybus[2]->get<kit::AIDriver>()->destroy();
    stepFrames(1);
    skipIntro();
    EXPECT_TRUE(
        log.contains("GameManagerRace: opponent \"enemybus2\" (enemybus 2) has no AIDriver; it stays at "
                     "the start"));
    EXPECT_TRUE(m.enemybus[3]->get<kit::AIDriver>()->enabled());
}

// ---- The time trial's clock ----

// Each second of the clock is one wait of a second of game time, which
// ends on the first frame at or after it: the checks sit mid-second. At 60
// frames a second the twenty waits add up to twenty seconds to the frame.
TEST_F(RaceModeTest, TheClockCountsDownFromTwentyAndRunsOutTwentySecondsAfterTheStart) {
    startLevel(2);
    GameManagerRace& m = manager();
    // The intro and overlay of level 2 take 10 + 8 = 18 s, within the limit of 20. Stopping on the
    // frame the clock starts gives an exact zero for the times below.
    ASSERT_TRUE(stepUntil([&] { return m.Timerisrunning; }, 20));
    const double started = engine.clock().time();
    stepSeconds(0.45);
    EXPECT_EQ(m.countdownText->text, "Time: 20s");
    stepSeconds(1);
    EXPECT_EQ(m.countdownText->text, "Time: 19s");
    // 0.45 + 1 + 18 = 19.45 s after the start, in the middle of the last second.
    stepSeconds(18);
    EXPECT_EQ(m.countdownText->text, "Time: 1s");
    EXPECT_TRUE(shown(m.ui));
    ASSERT_TRUE(stepUntil([&] { return m.countdownText->text == "Time's up!"; }, 2));
    // A tenth of a second either way allows for waits that end on whole frames, but not for a
    // clock that is a second out.
    EXPECT_GE(engine.clock().time() - started, 19.9);
    EXPECT_LE(engine.clock().time() - started, 20.1);
    EXPECT_TRUE(shown(m.loseimg));
    EXPECT_FALSE(shown(m.ui));
    EXPECT_EQ(drag(vehicle()), race::kTimeUpDrag);
    EXPECT_EQ(m.result(), GameManagerRace::Result::Lost);
    // The fail panel five seconds later, with the sound off.
    stepSeconds(4.9);
    EXPECT_FALSE(shown(m.fail_p));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(m.fail_p));
    EXPECT_EQ(engine.audio().masterVolume(), 0);
    EXPECT_EQ(m.autoplayOutcome(), kit::LevelOutcome::Failed);
}

// The trial's clock is the level's own label; the window's driving screen adds
// a clock of its own only where the level shows none.
TEST_F(RaceModeTest, ATimeTrialLeavesItsClockToItsOwnLabelUnlessThatIsHidden) {
    startLevel(2);
    GameManagerRace& m = manager();
    ASSERT_TRUE(stepUntil([&] { return m.Timerisrunning; }, 20));
    stepSeconds(0.5);
    ASSERT_TRUE(shown(m.countdownText->gameObject()));
    // Empty while the level's label is visible, which is how the driving screen knows to add no
    // clock.
    EXPECT_FALSE(m.raceStanding());
    m.countdownText->object().setActive(false);
    auto standing = m.raceStanding();
    ASSERT_TRUE(standing && standing->timeLeft);
    // Half a second in, the time left is still the full 20: it falls in steps of one second, not
    // continuously.
    EXPECT_NEAR(*standing->timeLeft, 20, 0.01);
}

TEST_F(RaceModeTest, TheClockShowsWholeSecondsWithHalvesToTheEvenNumber) {
    startLevel(4);
    GameManagerRace& m = manager();
    m.countdownTime = 12.5f;  // as a level could lay it out
    skipIntro();
    stepSeconds(0.45);
    // The time left goes 12.5, 11.5, 10.5, 9.5, 8.5, and each half rounds to the even neighbour:
    // 12, 12, 10, 10, 8. Rounding halves up would give 13 at the start.
    const char* expected[] = {"Time: 12s", "Time: 12s", "Time: 10s", "Time: 10s", "Time: 8s"};
    for (const char* text : expected) {
        EXPECT_EQ(m.countdownText->text, text) << m.countdownTime;
        stepSeconds(1);
    }
    // The last half second still counts as time left.
    m.countdownTime = 1.5f;
    // The second is taken off before the text is written: 1.5 becomes 0.5, which reads 0 but is
    // still above zero, so the clock goes on. The next second takes it below zero and ends the
    // trial.
    stepSeconds(1);
    EXPECT_EQ(m.countdownText->text, "Time: 0s");
    stepSeconds(1);
    EXPECT_EQ(m.countdownText->text, "Time's up!");
}

// ---- Results ----

TEST_F(RaceModeTest, CompleteShowsTheVictoryThenPaysAndRecordsTheLevel) {
    // Saved before the level starts, so the pay must be added to what is there: 1200 + 500 = 1700,
    // while the level's own figure reads 500.
    engine::Prefs::setInt("TotalCash", 1200);
    startLevel(5);
    GameManagerRace& m = manager();
    // Muted on purpose, so that the volume of 1 at the end has to come from the completion itself.
    engine.audio().setMasterVolume(0);
    m.complete();
    EXPECT_TRUE(shown(m.v_panel));
    // Victory comes at once, but nothing is paid until it has been up for four seconds; the checks
    // stand at 3.9 s and 4.1 s.
    stepSeconds(3.9);
    EXPECT_TRUE(shown(m.v_panel));
    EXPECT_EQ(cash(), 1200);
    stepSeconds(0.2);
    EXPECT_FALSE(shown(m.v_panel));
    EXPECT_TRUE(shown(m.completepanel));
    EXPECT_EQ(cash(), 1700);
    EXPECT_EQ(m.totalcoins->text, "1700");
    EXPECT_EQ(m.levelcoins->text, "500");
    EXPECT_TRUE(levelRecorded(5));
    EXPECT_FALSE(levelRecorded(4));
    EXPECT_EQ(engine.audio().masterVolume(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(m.autoplayOutcome(), kit::LevelOutcome::Complete);
}

TEST_F(RaceModeTest, FailMutesTheSoundAndBothWaysOutOfTheFailPanelBringItBack) {
    startLevel(0);
    manager().fail();
    EXPECT_TRUE(shown(manager().fail_p));
    EXPECT_EQ(engine.audio().masterVolume(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // The restart loads the scene anew, so manager() returns another object from here on; a
    // reference kept from before would be stale.
    manager().Gamerestart();  // the fail panel's restart
    stepFrames(2);
    EXPECT_EQ(engine.scenes().active().name(), scenes::kGameplayRace);
    EXPECT_FALSE(shown(manager().fail_p));
    EXPECT_EQ(engine.audio().masterVolume(), 1);

    manager().fail();
    manager().home();
    EXPECT_EQ(engine.audio().masterVolume(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0);  // the menu sets its own
}

// ---- Panels ----

TEST_F(RaceModeTest, PauseStopsGameTimeAndTheIntroWithIt) {
    startLevel(0);
    GameManagerRace& m = manager();
    // 20 of the 22 s of intro are used up, which leaves 2 s to run after the pause.
    stepSeconds(20);
    m.Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine.audio().masterVolume(), 0);
    EXPECT_TRUE(shown(m.pause_p));
    // Frames are stepped directly, because stepSeconds() waits on game time, which is stopped.
    // Five seconds would be more than the intro has left, so an overlay seen here would mean that
    // it ran on.
    for (int i = 0; i < 300; ++i) engine.step(1.0 / 60);  // five seconds of real time
    EXPECT_FALSE(shown(m.counting));
    m.resume();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine.audio().masterVolume(), 1);
    EXPECT_FALSE(shown(m.pause_p));
    stepSeconds(2.1);
    EXPECT_TRUE(shown(m.counting));
}

// Every way out of the race scene leads where the scene table says.
TEST_F(RaceModeTest, RestartNextAndHomeLeadWhereTheSceneTableSays) {
    struct Case {
        std::string_view operation;
        int level;
        // Game time to let pass before the scene changes; next has a cover of four seconds, except
        // on the last level.
        double waitSeconds;
        // Has to equal the condition written in the scene table, since a row is found by scene,
        // operation and condition together.
        std::string_view when;
    };
    const Case cases[] = {
        {"home", 3, 0, {}},
        {"restart", 3, 0, {}},
        {"Gamerestart", 3, 0, {}},
        {"next", 3, 4.05, "not the last level"},
        {"next", 9, 0, "the last level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " on level " + std::to_string(c.level));
        // Both restart methods share the table's one "restart" row, but each is called under its
        // own name below.
        std::string_view operation = c.operation == "Gamerestart" ? "restart" : c.operation;
        std::optional<std::string_view> to;
        for (const auto& t : scenes::kTransitions)
            if (t.from == scenes::kGameplayRace && t.operation == operation && t.when == c.when) to = t.to;
        ASSERT_TRUE(to);

        startLevel(c.level);
        // Becomes empty when the old scene is taken down. After a reload the scene's name is the
        // same as before, so this is what shows that it really was loaded again.
        engine::Ref<GameManagerRace> before(manager());
        ASSERT_TRUE(call("GameManagerRace", c.operation));
        stepSeconds(c.waitSeconds);
        stepFrames(2);
        // A reload stays in the race scene and differs in the level: next moves on by one, a
        // restart keeps the number. Leaving for another scene leaves the level number alone.
        if (*to == scenes::kReload) {
            EXPECT_EQ(engine.scenes().active().name(), scenes::kGameplayRace);
            EXPECT_FALSE(before);  // a fresh scene
            EXPECT_EQ(LevelSelectionRacing::LevelNo, c.operation == "next" ? c.level + 1 : c.level);
            EXPECT_TRUE(shown(manager().levels[LevelSelectionRacing::LevelNo]));
        } else {
            EXPECT_TRUE(engine.scenes().active().name() == *to ||
                        (*to == scenes::kMainmenu && engine.scenes().active().name() == scenes::kMainMenu))
                << engine.scenes().active().name();
            EXPECT_EQ(LevelSelectionRacing::LevelNo, c.level);
        }
    }
}

TEST_F(RaceModeTest, NextShowsTheLoadingCoverForFourSecondsBeforeTheNextLevel) {
    startLevel(6);
    manager().next();
    EXPECT_TRUE(shown(manager().addloadingpannel));
    stepSeconds(3.9);
    // The level number has not moved while the cover is up; it changes together with the load, at
    // four seconds.
    EXPECT_EQ(LevelSelectionRacing::LevelNo, 6);
    stepSeconds(0.2);
    stepFrames(2);
    EXPECT_EQ(LevelSelectionRacing::LevelNo, 7);
    EXPECT_TRUE(shown(manager().levels[7]));
}

// ---- Weather and driving aids ----

TEST_F(RaceModeTest, WeatherButtonsBringRainAndDuskOnlyAboveTheRichMemory) {
    // 4097 MB is the smallest whole number above the limit, so rain, its sound and the dimmed
    // light are all expected.
    engine.device().overrideMemoryMB(4097);
    startLevel(0);
    GameManagerRace& m = manager();
    m.badalsky();
    EXPECT_EQ(engine.render().skybox, m.skyboxesmat[race::kRainySky]);
    EXPECT_TRUE(shown(m.skyboxobjects[0]));
    EXPECT_TRUE(playing(race::kRainLoop));
    EXPECT_FLOAT_EQ(engine.render().ambientLight.r, 191 / 255.0f);
    m.Eveningsky();
    EXPECT_EQ(engine.render().skybox, m.skyboxesmat[race::kEveningSky]);
    EXPECT_FALSE(shown(m.skyboxobjects[0]));
    EXPECT_FALSE(playing(race::kRainLoop));
    EXPECT_FLOAT_EQ(engine.render().ambientLight.g, 209 / 255.0f);
    // Brings the rain back, so that daysky() has rain, sound and dim light to clear away.
    m.badalsky();
    m.daysky();
    EXPECT_EQ(engine.render().skybox, m.skyboxesmat[race::kDaySky]);
    EXPECT_FALSE(shown(m.skyboxobjects[0]));
    EXPECT_FALSE(playing(race::kRainLoop));
    EXPECT_FLOAT_EQ(engine.render().ambientLight.b, 1.0f);

    // Exactly 4096 MB is not above it: only the sky changes.
    engine.device().overrideMemoryMB(4096);
    // The light was left white by daysky(), so a red value of 1 shows that this call did not touch
    // it. The memory is read at the call, without restarting the level.
    m.badalsky();
    EXPECT_EQ(engine.render().skybox, m.skyboxesmat[race::kRainySky]);
    EXPECT_FALSE(shown(m.skyboxobjects[0]));
    EXPECT_FALSE(playing(race::kRainLoop));
    EXPECT_FLOAT_EQ(engine.render().ambientLight.r, 1.0f);
}

TEST_F(RaceModeTest, HornTopSpeedsCruiseAndSound) {
    startLevel(0);
    GameManagerRace& m = manager();
    m.horn();
    EXPECT_TRUE(playing(race::kHorn));
    auto controller = vehicle().get<kit::VehicleController>();
    // The names are called as the buttons call them, and the speeds go to the top speed of the
    // vehicle being driven.
    const std::pair<const char*, float> speeds[] = {{"speed1x", 140}, {"speed2x", 150}, {"speed3x", 160}};
    for (auto [op, kmh] : speeds) {
        ASSERT_TRUE(call("GameManagerRace", op));
        EXPECT_EQ(controller->maxSpeed, kmh) << op;
    }
    auto pedal = m.racebtn->getInChildren<kit::AcceleratorButton>(true);
    m.Cruze();
    // The cruise holds the accelerator button down and locks its own button; switching it off must
    // undo both.
    EXPECT_TRUE(pedal->pressed);
    EXPECT_FALSE(m.cruizebtn->get<engine::Button>()->interactable);
    m.Cruzeoff();
    EXPECT_FALSE(pedal->pressed);
    EXPECT_TRUE(m.cruizebtn->get<engine::Button>()->interactable);
    m.soundoff();
    EXPECT_EQ(engine.audio().masterVolume(), 0);
    m.soundon();
    EXPECT_EQ(engine.audio().masterVolume(), 1);

    // With no bus on the road the speed buttons only say so.
    vehicle().hide();
    m.speed3x();
    EXPECT_TRUE(log.contains("GameManagerRace: no vehicle is being driven; the top speed is left alone"));
}

// ---- The tables ----

TEST(RaceLevels, CheckpointTimesAndTheLevelKinds) {
    const std::pair<const char*, float> times[] = {{"checkpoint", 15},  {"checkpoint2", 12},
                                                   {"checkpoint3", 18}, {"checkpoint4", 15},
                                                   {"checkpoint5", 24}, {"checkpoint6", 20}};
    for (auto [tag, seconds] : times) EXPECT_EQ(race::checkpointTime(tag), seconds) << tag;
    EXPECT_FALSE(race::checkpointTime("checkpoint7"));
    EXPECT_FALSE(race::checkpointTime("finalcheckpoint"));
    for (int L = 0; L < race::kLevelCount; ++L)
        EXPECT_EQ(race::isTimeTrial(L), L == 2 || L == 4 || L == 6 || L == 9) << L;
    EXPECT_FALSE(race::levelPlan(-1));
    EXPECT_FALSE(race::levelPlan(10));
}

}  // namespace

// ---- The intro and the start countdown ----

TEST_F(RaceModeTest, TheStartCountsThreeTwoOneGoWithinTheOverlayAndTheIntroCanBeSkipped) {
    startLevel(0);
    GameManagerRace& m = manager();
    auto plan = race::levelPlan(0);
    ASSERT_TRUE(plan);
    EXPECT_TRUE(shown(m.skipbtn)) << "the intro shot offers its skip";
    stepSeconds(1);
    ASSERT_TRUE(press("skipbtn"));
    stepFrames(2);
    EXPECT_FALSE(shown(m.skipbtn));
    EXPECT_TRUE(shown(m.counting)) << "a skipped intro goes straight to the countdown";
    EXPECT_TRUE(engine.transcript().contains("race intro skipped"));
    auto words = m.counting->findChild("countingtext")->get<engine::Text>();
    // The overlay is split evenly over the four words. On level 0 that is 5 / 4 = 1.25 s each, so
    // the words are read close to 0, 1.25, 2.5 and 3.75 s, and the loop ends as the overlay does.
    const float quarter = plan->overlaySeconds / 4;
    for (const char* step : {"3", "2", "1", "GO!"}) {
        EXPECT_EQ(words->text, step);
        stepSeconds(quarter);
    }
    stepSeconds(0.1);
    EXPECT_FALSE(shown(m.counting));
    EXPECT_TRUE(shown(m.ui)) << "the race starts as it would have after the whole intro";
    // The button went away with the intro, so there is nothing left to press and press() reports
    // false.
    EXPECT_FALSE(press("skipbtn"));
}
