/*
 * Runs the parking mode in its real scene: the start of a level, graphics and weather by device
 * memory, parking in the bay, payment, the panels and the driving aids. Most tests start a level,
 * call the manager's methods as its buttons would, step game time and read the scene, the saved
 * cash and the level records. Delayed results are checked shortly before and shortly after they
 * are due. The last test reads the sky table directly and needs no scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets.h"
#include "kit/control_buttons.h"
#include "kit/vehicle_controller.h"
#include "modes/parking/parking_fixture.h"
#include "modes/parking/parking_levels.h"

using testing_support::ParkingFixture;

namespace {

class ParkingModeTest : public ParkingFixture {};

TEST_F(ParkingModeTest, StartShowsTheLevelAndPutsTheVehicleOnItsStartPose) {
    // Level and vehicle differ on purpose: with equal numbers, mixing up the two indexes would go
    // unnoticed.
    startLevel(3, 2);
    GameManagerParking& m = manager();
    EXPECT_TRUE(shown(m.levels[3]));
    EXPECT_FALSE(shown(m.levels[0]));
    EXPECT_TRUE(shown(m.Players[2]));
    EXPECT_FALSE(shown(m.Players[0]));
    auto start = m.startpos[3]->transform().position();
    auto at = vehicle().transform().position();
    // Half a unit of room, because a frame has already run since the vehicle was placed. Height is
    // not compared.
    EXPECT_NEAR(at.x, start.x, 0.5);
    EXPECT_NEAR(at.z, start.z, 0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine.render().qualityLevel, 0);
    EXPECT_EQ(m.rcc_cam->get<engine::Camera>()->farClipPlane, 300);
}

struct MemoryCase {
    int memoryMB;
    // The expected quality level: 0 goes with the most memory and 2 with the least.
    int quality;
    float farClip;
    bool sunShown;
};

class ParkingMemoryTest : public ParkingFixture, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(ParkingMemoryTest, GraphicsFollowTheDevicesMemory) {
    const MemoryCase c = GetParam();
    // Set before the level starts, since the checks read what the scene settled on while loading.
    engine.device().overrideMemoryMB(c.memoryMB);
    startLevel(0);
    EXPECT_EQ(engine.render().qualityLevel, c.quality);
    EXPECT_EQ(manager().rcc_cam->get<engine::Camera>()->farClipPlane, c.farClip);
    EXPECT_EQ(shown(manager().directionlight), c.sunShown);
}

// Both limits belong to the lower band: 5001 MB gets quality 0, 5000 down to 3001 MB quality 1,
// and 3000 MB quality 2. The directional light is shown in the top band alone.
INSTANTIATE_TEST_SUITE_P(Bands, ParkingMemoryTest,
                         ::testing::Values(MemoryCase{5001, 0, 300, true}, MemoryCase{5000, 1, 150, false},
                                           MemoryCase{3001, 1, 150, false}, MemoryCase{3000, 2, 100, false}));

TEST_F(ParkingModeTest, RainLevelsBringRainOnlyAboveTheRichMemory) {
    engine.device().overrideMemoryMB(4097);
    startLevel(1);
    EXPECT_TRUE(shown(manager().skyboxobjects[0]));
    EXPECT_TRUE(manager().allsounds[parking::kRainLoop]->isPlaying());
    EXPECT_EQ(engine.render().skybox, manager().skyboxesmat[2]);

    // Exactly 4096 MB is not above it: the sky changes, the light and the effects do not.
    engine.device().overrideMemoryMB(4096);
    // Starting the level again loads the scene anew, so rain left over from the first run would
    // show here.
    startLevel(1);
    EXPECT_FALSE(shown(manager().skyboxobjects[0]));
    EXPECT_FALSE(manager().allsounds[parking::kRainLoop]->isPlaying());
    EXPECT_EQ(engine.render().skybox, manager().skyboxesmat[2]);
    EXPECT_FLOAT_EQ(engine.render().ambientLight.r, 1.0f);
}

// Drag, controls, camera, chime and engine all change on the frame the bay is entered; the victory
// panel alone waits, and the checks at 5.9 s and 6.1 s enclose its six seconds.
TEST_F(ParkingModeTest, ParkingInTheBayBrakesStopsTheEngineAndCompletesSixSecondsLater) {
    startLevel(0);
    GameManagerParking& m = manager();
    park();
    EXPECT_EQ(vehicle().get<engine::Rigidbody>()->drag, parking::kBrakeDrag);
    EXPECT_FALSE(shown(m.ui));
    EXPECT_FALSE(m.rcc_cam->get<engine::Camera>()->enabled());
    EXPECT_TRUE(shown(vehicle().child(0)));
    EXPECT_TRUE(shown(vehicle().child(0)->child(1)));
    EXPECT_TRUE(m.allsounds[parking::kParkedChime]->isPlaying());
    EXPECT_FALSE(vehicle().get<kit::VehicleController>()->engineRunning);
    stepSeconds(5.9);
    EXPECT_FALSE(shown(m.v_panel));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(m.v_panel));
    // The zone is gone: the bay counts once.
    for (auto& z : engine::SceneManager::findAllWithTag("complete")) EXPECT_FALSE(z->activeInHierarchy());
}

TEST_F(ParkingModeTest, OtherZonesAreIgnored) {
    startLevel(0);
    // triggerEnter takes any object, so the level's first child serves as a zone that must change
    // nothing.
    engine::GameObject& other = *manager().levels[0]->child(0);
    for (const auto& c : vehicle().components()) engine::Lifecycle::triggerEnter(*c, other);
    EXPECT_TRUE(shown(manager().ui));
    EXPECT_NE(vehicle().get<engine::Rigidbody>()->drag, parking::kBrakeDrag);
}

// Even levels go straight to the reward; odd levels ask for a rating first.
// Whatever the path, the level is recorded and the panels read what was paid.
TEST_F(ParkingModeTest, EvenLevelsRecordTheLevelAndTheirPanelsShowTheFiveHundredPaid) {
    startLevel(0);
    GameManagerParking& m = manager();
    // Called directly instead of driving into the bay, so the four seconds before the reward panel
    // start here.
    m.complete();
    stepSeconds(4.05);
    EXPECT_FALSE(shown(m.v_panel));
    EXPECT_FALSE(shown(m.ratepanel));
    ASSERT_TRUE(shown(m.rewardpanel));
    m.rewardfun();
    EXPECT_EQ(cash(), 500);
    EXPECT_TRUE(levelRecorded(0)) << "the level screen opens level 2 from this key";
    EXPECT_TRUE(shown(m.completepanel));
    // With nothing saved beforehand, the level's pay and the total are both 500, on the reward
    // panel as well as on the final one.
    for (const auto& text : {m.rewardlevelcoins, m.levelcoins, m.rewardtotalcoins, m.totalcoins})
        EXPECT_EQ(text->text, "500") << text->object().name();
}

// The two buttons pay by different paths. Rating later pays 500 and records the level at once,
// then still offers the reward, which pays another 500. Rating now does its work a second later
// and goes straight to the final panel.
TEST_F(ParkingModeTest, OddLevelsRecordTheLevelFromEitherRatingButton) {
    startLevel(1);
    GameManagerParking& m = manager();
    m.complete();
    stepSeconds(4.05);
    ASSERT_TRUE(shown(m.ratepanel));
    m.rateuslater();
    EXPECT_TRUE(levelRecorded(1));
    EXPECT_EQ(cash(), 500);
    EXPECT_TRUE(shown(m.rewardpanel));
    m.rewardfun();
    EXPECT_EQ(cash(), 1000);
    // The level's own figure reads 1000 too: it adds up both payments made for this level, 500 for
    // the rating and 500 for the reward.
    for (const auto& text : {m.rewardlevelcoins, m.levelcoins, m.rewardtotalcoins, m.totalcoins})
        EXPECT_EQ(text->text, "1000") << text->object().name();

    // The saved cash carries over from level 1: 1000 + 500 = 1500 in total, while the level's own
    // figure starts again and reads 500.
    startLevel(3);
    manager().complete();
    stepSeconds(4.05);
    manager().rateus();
    EXPECT_FALSE(levelRecorded(3));  // a second after the store page opens
    stepSeconds(1.05);
    EXPECT_TRUE(levelRecorded(3));
    EXPECT_EQ(cash(), 1500);
    EXPECT_EQ(manager().levelcoins->text, "500");
    EXPECT_EQ(manager().totalcoins->text, "1500");
    EXPECT_TRUE(shown(manager().completepanel));
    EXPECT_FALSE(shown(manager().ratepanel));
}

// Failing has to stop the engine as well as show the panel, and the autoplay learns of it through
// the outcome.
TEST_F(ParkingModeTest, FailStopsTheEngineAndShowsTheFailPanel) {
    startLevel(0);
    manager().fail();
    EXPECT_TRUE(shown(manager().fail_p));
    EXPECT_FALSE(vehicle().get<kit::VehicleController>()->engineRunning);
    EXPECT_EQ(manager().autoplayOutcome(), kit::LevelOutcome::Failed);
}

// Both time and sound have to come back on resume; with the time scale left at 0, game time and
// all waits measured in it would stand still.
TEST_F(ParkingModeTest, PauseFreezesTimeAndResumeRestoresIt) {
    startLevel(0);
    manager().Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine.audio().masterVolume(), 0);
    EXPECT_TRUE(shown(manager().pause_p));
    manager().resume();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine.audio().masterVolume(), 1);
    EXPECT_FALSE(shown(manager().pause_p));
}

TEST_F(ParkingModeTest, NextGoesToTheFollowingLevelAfterTheCoverAndTheLastLevelToTheModeScreen) {
    startLevel(4);
    manager().next();
    EXPECT_TRUE(shown(manager().addloadingpannel));
    // The cover stays for six seconds, and the level number moves at its end, not when next() is
    // called. The two extra frames let the new scene load.
    stepSeconds(5.9);
    EXPECT_EQ(LevelSelectionParking::LevelNo, 4);
    stepSeconds(0.2);
    stepFrames(2);
    EXPECT_EQ(LevelSelectionParking::LevelNo, 5);
    EXPECT_EQ(engine.scenes().active().name(), scenes::kGameplayParking);
    EXPECT_TRUE(shown(manager().levels[5]));

    // Level 9 is the last: there is no wait, the mode screen follows within two frames, and the
    // level number stays at 9.
    startLevel(9);
    manager().next();
    stepFrames(2);
    EXPECT_EQ(engine.scenes().active().name(), scenes::kMode);
    EXPECT_EQ(LevelSelectionParking::LevelNo, 9);
}

TEST_F(ParkingModeTest, HomeLeavesTheTimeScaleAtZeroForTheMenu) {
    startLevel(0);
    manager().home();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine.audio().masterVolume(), 1);
    // The scene change goes through within two frames although game time stands still.
    stepFrames(2);
    EXPECT_EQ(engine.scenes().active().name(), "MainMenu");
}

TEST_F(ParkingModeTest, GamerestartPutsTheVehicleBackAndReleasesItHalfASecondLater) {
    startLevel(0);
    // Moves the vehicle well away from its start, so that the return can be seen.
    vehicle().transform().setPosition({5, 0, 40});
    manager().Gamerestart();
    auto body = vehicle().get<engine::Rigidbody>();
    // Held kinematic and without interpolation while it is put back; both must be restored, or the
    // vehicle could not be driven again.
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->interpolate);
    EXPECT_NEAR(vehicle().transform().position().z, manager().startpos[0]->transform().position().z, 0.01);
    // Just past the half second.
    stepSeconds(0.55);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->interpolate);
}

TEST_F(ParkingModeTest, AnAnnouncementLightsItsButtonAndSilencesTheOthers) {
    startLevel(0);
    GameManagerParking& m = manager();
    m.elan1();
    m.elan3();
    for (int k = 0; k < 5; ++k) {
        // Button and sound are offset by two: elan3 is index 2 here and plays allsounds[4], while
        // elan1's allsounds[2] must have stopped.
        EXPECT_EQ(shown(m.elanbuttons[k]->child(0)), k == 2) << k;
        EXPECT_EQ(m.allsounds[2 + k]->isPlaying(), k == 2) << k;
    }
}

TEST_F(ParkingModeTest, TopSpeedsAndCruise) {
    startLevel(0);
    GameManagerParking& m = manager();
    m.speed2x();
    EXPECT_EQ(vehicle().get<kit::VehicleController>()->maxSpeed, 80);
    m.Cruze();
    // The cruise works by holding the accelerator button down, and its own button is locked until
    // the cruise is switched off.
    EXPECT_TRUE(m.racebtn->getInChildren<kit::AcceleratorButton>(true)->pressed);
    EXPECT_FALSE(m.cruizebtn->get<engine::Button>()->interactable);
    m.Cruzeoff();
    EXPECT_FALSE(m.racebtn->getInChildren<kit::AcceleratorButton>(true)->pressed);
    EXPECT_TRUE(m.cruizebtn->get<engine::Button>()->interactable);
}

// Outside levels 0 to 9, on either side, levelSky() gives an empty result and no default sky, so a
// caller has to test it before use.
TEST(ParkingLevels, SkiesFollowTheLevelTable) {
    using parking::Sky;
    const Sky expected[] = {Sky::Day,  Sky::Rain, Sky::Evening, Sky::Day, Sky::Day,
                            Sky::Rain, Sky::Day,  Sky::Rain,    Sky::Day, Sky::Rain};
    for (int L = 0; L < 10; ++L) EXPECT_EQ(parking::levelSky(L), expected[L]) << L;
    EXPECT_FALSE(parking::levelSky(10));
    EXPECT_FALSE(parking::levelSky(-1));
}

}  // namespace
