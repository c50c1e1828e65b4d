/*
 * Drives the offroad scene's vehicle into tagged zones and against obstacles, then steps game time
 * and checks what is shown, what plays and what state the body is in. Each test goes through
 * drive() first, which runs the level past its intro, and then acts through enter() or knock().
 * The sequences are checked at moments just before and just after a change is due, so one that
 * comes early or late fails. Arrivals and passenger stops that differ by level are rows of a
 * parameter table run through one shared test body.
 */
#include <gtest/gtest.h>

#include "kit/control_buttons.h"
#include "modes/offroad/offroad_fixture.h"
#include "modes/offroad/playeroffroad.h"

using namespace engine;
using testing_support::OffroadFixture;

namespace {

class PlayeroffroadTest : public OffroadFixture {
  protected:
    // The level with its intro over: the player drives.
    void drive(int level) {
        // Seconds of intro, indexed by level, so the level must be 0 to 9. Levels 7 and 9 have
        // none, and for them the 0.1 added below is the whole wait.
        static constexpr double kIntroLength[] = {52, 32, 11.5, 10.5, 13, 14, 16, 0, 1, 0};
        startLevel(level);
        stepUntil(kIntroLength[level] + 0.1);
        // A failed ASSERT in a helper returns from the helper alone; the calling test still runs
        // on with the level not yet handed over.
        ASSERT_TRUE(shown(m().ui));
    }
    bool engineRunning() { return vehicle().get<kit::VehicleController>()->engineRunning; }
    // Call this right after enter(), before stepping time: it describes the frame of entry. The
    // zone is then queued for destruction but not yet gone, and the sequences later undo the drag,
    // controls and camera in the cases where the drive goes on.
    void expectHeld(const GameObject& zone) {
        EXPECT_FLOAT_EQ(body().drag, offroad::kBrakeDrag);
        EXPECT_FALSE(shown(m().ui));
        EXPECT_FALSE(drivingCameraOn());
        EXPECT_TRUE(zone.isDestroyQueued());
    }
};

// ---- Arrivals ----

struct DropOff {
    int level;
    // True where the arrival swaps the seated passengers for the leaving group at once; false
    // where the seated ones stay shown and the leaving ones stay hidden.
    bool passengersLeave;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already has.
class PlayeroffroadDropOffTest : public PlayeroffroadTest, public ::testing::WithParamInterface<DropOff> {};

// The sequence counted from entry: the hold, the chime and the arrival view at 0 s, doors open by
// 2.05 s with the engine still running, doors shut and engine off by 8.05 s, and the victory panel
// at 12 s.
TEST_P(PlayeroffroadDropOffTest, Complete1OpensTheDoorsStopsTheEngineAndCompletes12SecondsLater) {
    const DropOff k = GetParam();
    drive(k.level);
    // Shown by hand, so that the check after entry can tell passengers who stay from passengers
    // who were never visible.
    vehicleChild(offroad::kSeatedPassengers).show();
    // Read before the zone is entered, because the 12 seconds are counted from the entry.
    const double at = engine.clock().time();
    GameObject& zone = enter("complete1");
    expectHeld(zone);
    EXPECT_TRUE(shown(vehicleChild(offroad::kDropOffView)));
    EXPECT_TRUE(playing(offroad::kArrivalChime));
    EXPECT_EQ(shown(vehicleChild(offroad::kSeatedPassengers)), !k.passengersLeave);
    EXPECT_EQ(shown(vehicleChild(offroad::kLeavingPassengers)), k.passengersLeave);
    stepFor(2.05);
    EXPECT_TRUE(vehicle().get<Animator>()->enabled());
    EXPECT_TRUE(doorsOpen());
    EXPECT_TRUE(playing(offroad::kDoor));
    EXPECT_TRUE(engineRunning());
    stepFor(6);
    EXPECT_TRUE(shown(vehicleChild(offroad::kDropOffView)->child(offroad::kPassengersOff)));
    EXPECT_FALSE(doorsOpen());
    EXPECT_FALSE(engineRunning());
    // The time used is measured, not summed from the waits, since each wait ends on a frame and
    // may overrun a little. With about 8.05 s gone, the next wait is 12 - 8.05 - 0.1 = 3.85 s,
    // which puts the two panel checks near 11.9 s and 12.1 s.
    const double elapsed = engine.clock().time() - at;
    stepFor(12 - elapsed - 0.1);
    EXPECT_FALSE(shown(m().v_panel));
    stepFor(0.2);
    EXPECT_TRUE(shown(m().v_panel));
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayeroffroadDropOffTest,
                         ::testing::Values(DropOff{0, true}, DropOff{1, false}, DropOff{3, false},
                                           DropOff{4, true}, DropOff{9, true}));

// The view of the destination comes first and lasts 4 s; then the arrival runs with its usual
// spacing, the doors opening 2 s in and the panel coming 12 s in. That puts the panel at about 16
// s after entry.
TEST_F(PlayeroffroadTest, Complete2ShowsTheDestinationThenThePassengersLeave) {
    drive(2);
    Gamemanageroffroad& c = m();
    GameObject& zone = enter("complete2");
    expectHeld(zone);
    EXPECT_TRUE(shown(c.destinationcam[0]));
    EXPECT_TRUE(playing(offroad::kArrivalChime));
    EXPECT_FALSE(shown(vehicleChild(offroad::kDropOffView)));
    stepFor(4.05);
    EXPECT_FALSE(shown(c.destinationcam[0]));
    EXPECT_TRUE(shown(vehicleChild(offroad::kDropOffView)));
    EXPECT_FALSE(shown(vehicleChild(offroad::kSeatedPassengers)));
    EXPECT_TRUE(shown(vehicleChild(offroad::kLeavingPassengers)));
    EXPECT_TRUE(shown(c.extraob[offroad::kArrivalProp]));
    EXPECT_FALSE(doorsOpen());
    stepFor(2);
    EXPECT_TRUE(doorsOpen());
    stepFor(6);
    EXPECT_FALSE(doorsOpen());
    EXPECT_FALSE(engineRunning());
    // 4.05 + 2 + 6 + 3.8 = 15.85 s, just short of the 16 s; the next wait reaches 16.15 s.
    stepFor(3.8);
    EXPECT_FALSE(shown(c.v_panel));
    stepFor(0.3);
    EXPECT_TRUE(shown(c.v_panel));
}

// Level 3 also runs in the complete1 cases above, where the doors do open: the zone's tag picks
// the sequence, not the level alone. Here the engine stops 2 s after entry and the panel follows
// between 5.85 s and 6.15 s.
TEST_F(PlayeroffroadTest, Complete4OnlyShowsTheDestinationAndStopsTheEngine) {
    drive(3);
    GameObject& zone = enter("complete4");
    expectHeld(zone);
    EXPECT_TRUE(shown(m().destinationcam[1]));
    stepFor(1.95);
    EXPECT_TRUE(engineRunning());
    stepFor(0.1);
    EXPECT_FALSE(engineRunning());
    EXPECT_FALSE(doorsOpen());
    stepFor(3.8);
    EXPECT_FALSE(shown(m().v_panel));
    stepFor(0.3);
    EXPECT_TRUE(shown(m().v_panel));
}

// ---- The second passenger stops ----

struct SecondStop {
    int level;
    const char* tag;
    // Positions in the manager's lists: pose in busposition, camera in Level_cams, and people in
    // both idlepeople and walkpeople, which hold the waiting and the boarding group under the same
    // index.
    int pose, camera, people;
    // Positions in directionarrows as they must be once the drive goes on. An empty list asks for
    // nothing.
    std::vector<int> arrowsHidden, arrowsShown;
    int destination;
    // Whether the seated passengers are visible after the stop; the test hides them before entry.
    bool seatsShown;
};

class PlayeroffroadStopTest : public PlayeroffroadTest, public ::testing::WithParamInterface<SecondStop> {};

// Counted from entry: the vehicle is set on its stop pose at once, the waiting group gives way to
// the walking one by 0.55 s, the doors are open at 2.55 s, and by 9.55 s the controls, camera and
// drag are back for the second leg.
TEST_P(PlayeroffroadStopTest, TheVehicleIsSetDownThePassengersBoardAndTheDriveGoesOn) {
    const SecondStop k = GetParam();
    drive(k.level);
    Gamemanageroffroad& c = m();
    vehicleChild(offroad::kSeatedPassengers).hide();
    // Copied before entry, because the route is empty during the stop and is a different one
    // afterwards.
    const auto firstLeg = c.autoplayRoute();
    GameObject& zone = enter(k.tag);
    expectHeld(zone);
    EXPECT_TRUE(body().isKinematic);
    Vec3 at = vehicle().transform().position();
    Vec3 stop = c.busposition[k.pose]->transform().position();
    // The tolerance is tight because the vehicle is placed on the pose, not driven there.
    EXPECT_LT(Vec3::distance(at, stop), 0.01f);
    EXPECT_TRUE(shown(c.Level_cams[k.camera]));
    EXPECT_TRUE(c.autoplayRoute().empty()) << "the autoplay waits at the stop";
    stepFor(0.55);
    EXPECT_FALSE(shown(c.idlepeople[k.people]));
    EXPECT_TRUE(shown(c.walkpeople[k.people]));
    stepFor(2);
    EXPECT_TRUE(doorsOpen());
    stepFor(7);
    EXPECT_FALSE(doorsOpen());
    EXPECT_FALSE(shown(c.walkpeople[k.people]));
    EXPECT_FALSE(shown(c.Level_cams[k.camera]));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(shown(c.ui));
    for (int a : k.arrowsHidden) EXPECT_FALSE(shown(c.directionarrows[a])) << a;
    for (int a : k.arrowsShown) EXPECT_TRUE(shown(c.directionarrows[a])) << a;
    EXPECT_TRUE(shown(c.destinationpoint[k.destination]));
    EXPECT_FLOAT_EQ(body().drag, offroad::kDrivingDrag);
    EXPECT_FALSE(body().isKinematic);
    EXPECT_TRUE(shown(c.checkpoints[k.level]));
    EXPECT_TRUE(shown(c.ballons[k.level]));
    EXPECT_TRUE(shown(c.Traffic[k.level]));
    EXPECT_EQ(shown(vehicleChild(offroad::kSeatedPassengers)), k.seatsShown);
    auto secondLeg = c.autoplayRoute();
    // Checked before the comparison, since an empty route would also differ from the first leg and
    // pass it.
    ASSERT_FALSE(secondLeg.empty());
    EXPECT_NE(secondLeg, firstLeg) << "the autoplay drives on to the destination";
}

// The second row, for example, enters "stoppointL8" on level 7, expects the vehicle at
// busposition[1] under Level_cams[11] with group 6 boarding, and afterwards arrow 3,
// destinationpoint[2] and the seated passengers shown.
INSTANTIATE_TEST_SUITE_P(LevelsTwoAndSeven, PlayeroffroadStopTest,
                         ::testing::Values(SecondStop{2, "stoppointL3", 0, 5, 2, {1}, {2}, 0, false},
                                           SecondStop{7, "stoppointL8", 1, 11, 6, {}, {3}, 2, true}));

// ---- Level 5's long stop ----

TEST_F(PlayeroffroadTest, ThePullTriggerClearsTheSkyAndHoldsTheViewFor15Seconds) {
    drive(5);
    Gamemanageroffroad& c = m();
    // Rain is brought on first, so that the trigger has weather to clear; the ASSERT makes sure it
    // really started.
    c.badalsky();
    ASSERT_TRUE(playing(offroad::kRainLoop));
    // Shown by hand, so that its disappearance at the end of the stop can be seen.
    c.extraob[offroad::kCheckpointBanner].show();
    GameObject& zone = enter("pulltrigger");
    expectHeld(zone);
    EXPECT_EQ(engine.render().ambientLight, (Color{1, 1, 1, 1}));
    EXPECT_EQ(engine.render().skybox, c.skyboxesmat[0]);
    EXPECT_FALSE(shown(c.skyboxobjects[0]));
    EXPECT_FALSE(shown(c.skyboxobjects[1]));
    EXPECT_FALSE(playing(offroad::kRainLoop));
    EXPECT_FALSE(shown(c.Traffic[5]));
    EXPECT_TRUE(shown(c.Level_cams[9]));
    EXPECT_TRUE(playing(offroad::kLevel0FirstShot));
    // 14.9 s and then 15.1 s enclose the 15-second mark. View, sound, drag, controls and traffic
    // must all be back together, or the player would drive on with part of the stop still in
    // force.
    stepFor(14.9);
    EXPECT_FALSE(shown(c.ui));
    stepFor(0.2);
    EXPECT_FALSE(shown(c.extraob[offroad::kCheckpointBanner]));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_FALSE(shown(c.Level_cams[9]));
    EXPECT_FALSE(playing(offroad::kLevel0FirstShot));
    EXPECT_TRUE(shown(c.ui));
    EXPECT_FLOAT_EQ(body().drag, offroad::kDrivingDrag);
    EXPECT_TRUE(shown(c.Traffic[5]));
}

// ---- Prompts, snow and checkpoints ----

TEST_F(PlayeroffroadTest, PromptsPlayOnceAndTheSnowZonesSwitchTheFlakes) {
    struct Case {
        const char* tag;
        int sound;
    };
    drive(7);
    // Unlike the stops, a prompt leaves the controls shown, so the player keeps driving while it
    // plays.
    for (Case k : {Case{"seatbelt", offroad::kSeatbeltPrompt}, Case{"window", offroad::kWindowPrompt}}) {
        GameObject& zone = enter(k.tag);
        EXPECT_TRUE(playing(k.sound)) << k.tag;
        EXPECT_TRUE(zone.isDestroyQueued()) << k.tag;
        EXPECT_TRUE(shown(m().ui)) << k.tag;
    }
    GameObject& off = enter("snowoff");
    EXPECT_FALSE(shown(m().skyboxobjects[offroad::kSnowEffect]));
    EXPECT_FALSE(off.isDestroyQueued()) << "the snow zones fire each time";
    enter("snowon");
    EXPECT_TRUE(shown(m().skyboxobjects[offroad::kSnowEffect]));
    // The flakes are switched off again first; otherwise the last check could not tell a snowon
    // that did nothing from one that left them on.
    enter("snowoff");
    // The level is not restarted after this change, so the memory has to be read when the zone
    // fires and not just when the scene loads.
    engine.device().overrideMemoryMB(4096);
    enter("snowon");
    EXPECT_FALSE(shown(m().skyboxobjects[offroad::kSnowEffect]));
}

TEST_F(PlayeroffroadTest, CheckpointsShowTheBannerAndTheFirstKindAlsoFlashesTheView) {
    drive(7);
    Ref<GameObject> flash = m().rcc_cam->child(offroad::kCheckpointFlash);
    Ref<GameObject> banner = m().extraob[offroad::kCheckpointBanner];
    GameObject& first = enter("checkpoint2");
    EXPECT_TRUE(first.isDestroyQueued());
    EXPECT_TRUE(playing(offroad::kCheckpointChime));
    EXPECT_TRUE(shown(banner));
    EXPECT_TRUE(shown(flash));
    // The two end at different times: the banner is gone by 0.55 s, the flash is still there then
    // and gone by 2.55 s.
    stepFor(0.55);
    EXPECT_FALSE(shown(banner));
    EXPECT_TRUE(shown(flash));
    stepFor(2);
    EXPECT_FALSE(shown(flash));

    GameObject& second = enter("addcheckpoint");
    EXPECT_TRUE(second.isDestroyQueued());
    EXPECT_TRUE(shown(banner));
    // The first flash has already ended by now, so a flash seen here could come from this zone
    // alone.
    EXPECT_FALSE(shown(flash));
    stepFor(0.55);
    EXPECT_FALSE(shown(banner));
}

// "stoppoint" is the beginning of "stoppointL3" and "stoppointL8", so tags have to be matched
// whole.
TEST_F(PlayeroffroadTest, OtherTagsAreIgnored) {
    drive(7);
    GameObject& zone = enter("stoppoint");
    EXPECT_FALSE(zone.isDestroyQueued());
    EXPECT_TRUE(shown(m().ui));
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
}

TEST_F(PlayeroffroadTest, AVehicleWithoutItsManagerReportsTheZone) {
    drive(7);
    // Cleared after drive(), so that the level has started normally and the missing manager
    // matters at the zone alone.
    vehicle().get<Playeroffroad>()->manager = {};
    enter("complete1");
    EXPECT_TRUE(
        log.contains("Playeroffroad on \"Players0\" has no manager; the zone \"complete1zone\" is ignored"));
    EXPECT_TRUE(shown(m().ui));
}

// ---- Knocks ----

TEST_F(PlayeroffroadTest, AKnockOnACarOnlySoundsACrash) {
    drive(7);
    Gamemanageroffroad& c = m();
    c.Cruze();
    const int before = c.Audio;
    knock("Car");
    EXPECT_TRUE(playing(offroad::kCarCrash));
    EXPECT_FALSE(shown(c.passengertext));
    EXPECT_TRUE(c.racebtn->getInChildren<kit::AcceleratorButton>(true)->pressed) << "the cruise stays on";
    // Waits beyond the 3 s after which any other knock would have moved the complaint index on.
    stepFor(3.1);
    EXPECT_EQ(c.Audio, before);
}

TEST_F(PlayeroffroadTest, AnyOtherKnockReleasesTheCruiseAndBringsTheNextComplaint) {
    drive(7);
    Gamemanageroffroad& c = m();
    // Picks a known line near the end of the list: index 3 moves on to 4, and the knock after that
    // wraps from 4 to 0.
    c.Audio = 3;
    c.Cruze();
    knock("Untagged");
    EXPECT_FALSE(playing(offroad::kCarCrash));
    EXPECT_FALSE(c.racebtn->getInChildren<kit::AcceleratorButton>(true)->pressed);
    EXPECT_TRUE(c.cruizebtn->get<Button>()->interactable);
    EXPECT_TRUE(shown(c.passengertext));
    EXPECT_TRUE(shown(c.alltextspassengers[3]));
    EXPECT_TRUE(c.alltextsounds[3]->isPlaying());
    // 2.9 s and then 3.1 s enclose the 3 s a complaint stays up. The index moves when the line
    // ends, not when the knock happens.
    stepFor(2.9);
    EXPECT_TRUE(shown(c.alltextspassengers[3]));
    stepFor(0.2);
    EXPECT_FALSE(shown(c.passengertext));
    EXPECT_FALSE(shown(c.alltextspassengers[3]));
    EXPECT_EQ(c.Audio, 4);
    knock("Wall");
    EXPECT_TRUE(shown(c.alltextspassengers[4]));
    stepFor(3.1);
    EXPECT_EQ(c.Audio, 0) << "the complaints wrap round";
}

// Two knocks within 3 s show the same line and each advances the index at its end.
TEST_F(PlayeroffroadTest, TwoQuickKnocksShareALineAndAdvanceTwice) {
    drive(7);
    Gamemanageroffroad& c = m();
    c.Audio = 1;
    knock("Untagged");
    stepFor(1);
    knock("Untagged");
    EXPECT_TRUE(shown(c.alltextspassengers[1]));
    EXPECT_FALSE(shown(c.alltextspassengers[2]));
    // Now 3.1 s after the first knock and 2.1 s after the second: the first has ended and moved
    // the index from 1 to 2. One second later the second ends too, moves it to 3 and leaves the
    // text hidden.
    stepFor(2.1);
    EXPECT_EQ(c.Audio, 2);
    stepFor(1);
    EXPECT_EQ(c.Audio, 3);
    EXPECT_FALSE(shown(c.passengertext));
}

}  // namespace
