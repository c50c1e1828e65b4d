// The day city vehicle's zones and collisions on the shipped scene.
#include <gtest/gtest.h>

#include <string>

#include "day_fixture.h"

using namespace engine;
using testing_support::DayFixture;

namespace {

// Checks usually come in pairs, one just before and one just after a deadline, so a timed change
// is pinned from both sides.
class Player2Test : public DayFixture {
  protected:
    // A level with its intro played out, the vehicle rolling.
    void drive(int level) {
        startLevel(level);
        finishIntro();
        // A moving vehicle makes the later checks for zero velocity meaningful; one already at
        // rest would pass them without the zone doing anything.
        body().setVelocity({0, 0, 8});
    }
    // Drag and the controls must both have switched. With only one of them changed, neither
    // braked() nor released() holds, so a false result from one does not imply the other.
    bool braked() { return body().drag == 10 && !shown(controller().ui); }
    // The comparison is exact, and the f suffix matters: a float drag of 0.01 does not equal the
    // double 0.01.
    bool released() { return body().drag == 0.01f && shown(controller().ui); }
};

TEST_F(Player2Test, TheDestinationBrakesShowsTheDropOffViewAndThenTheDoorButton) {
    drive(0);
    GameManager2& c = controller();
    auto z = enterZone("complete1");
    EXPECT_TRUE(braked());
    EXPECT_TRUE(playing(6));
    stepFrames(1, kFps);
    EXPECT_FALSE(z) << "the zone is destroyed";
    // From here the steps add up to about 0.95 and 1.05 for the camera change, then 5.85 and 5.95
    // for the door button.
    stepGame(0.95);
    EXPECT_TRUE(drivingCameraOn());
    stepGame(0.1);
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_FALSE(shown(c.mainrcc_cam));
    // The vehicle's children are picked by index here and in the tests below, so reordering them
    // in the scene breaks these checks.
    EXPECT_TRUE(shown(bus().child(2)));
    stepGame(4.8);
    EXPECT_FALSE(shown(c.dooropen));
    stepGame(0.1);
    EXPECT_TRUE(shown(c.dooropen));
}

TEST_F(Player2Test, ACheckpointOnlyFlashesItsEffect) {
    drive(0);
    auto z = enterZone("checkpoint");
    EXPECT_TRUE(shown(bus().child(5)));
    EXPECT_TRUE(released()) << "the vehicle drives on";
    // The steps reach about 1.45 and then 1.55, so the effect has to go out between the two.
    stepGame(1.45);
    EXPECT_TRUE(shown(bus().child(5)));
    EXPECT_FALSE(z);
    stepGame(0.1);
    EXPECT_FALSE(shown(bus().child(5)));
}

TEST_F(Player2Test, TheStopHidesItsZoneAndSetsTheVehicleDownAtTheStop) {
    drive(3);
    GameManager2& c = controller();
    auto z = enterZone("pick");
    EXPECT_TRUE(braked());
    EXPECT_TRUE(playing(6));
    EXPECT_FLOAT_EQ(body().velocity().length(), 0);
    stepFrames(1, kFps);
    // A fatal assertion, because the next line dereferences z.
    ASSERT_TRUE(z) << "the stop's zone is hidden, not destroyed";
    EXPECT_FALSE(z->activeSelf());
    stepGame(1);
    EXPECT_TRUE(shown(c.black_p));
    // The test drives level 3 and reads the stop from entry 3. Only x and z are compared below, so
    // the height is left open.
    auto stop = c.pickpos[3]->transform().position();
    EXPECT_NEAR(bus().transform().position().x, stop.x, 0.5);
    EXPECT_NEAR(bus().transform().position().z, stop.z, 0.5);
    stepGame(0.5);
    EXPECT_FALSE(shown(c.black_p));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_FALSE(shown(c.mainrcc_cam));
    EXPECT_TRUE(shown(bus().child(3)));
    // The view has changed by about 1.5 after the first frame; the door button must still be
    // hidden at about 4.4 and visible at about 4.55.
    stepGame(2.9);
    EXPECT_FALSE(shown(c.pickdooropen));
    stepGame(0.15);
    EXPECT_TRUE(shown(c.pickdooropen));
}

struct PromptCase {
    const char* tag;
    int sound;
    int sign;  // extraob shown for 1 s, or -1
};

TEST_F(Player2Test, PromptsAndTurnSignsPlayTheirVoiceAndDestroyTheirZone) {
    for (PromptCase t :
         {PromptCase{"seatbelt", 8, -1}, {"window", 9, -1}, {"rightturn", 32, 12}, {"leftturn", 31, 11}}) {
        SCOPED_TRACE(t.tag);
        drive(0);
        // Fetched again after each drive, so no reference from the previous case is carried into
        // this one.
        GameManager2& c = controller();
        auto z = enterZone(t.tag);
        EXPECT_TRUE(playing(t.sound));
        EXPECT_TRUE(released());
        stepFrames(1, kFps);
        EXPECT_FALSE(z);
        // Must come before the lines below, which would otherwise index extraob with -1.
        if (t.sign < 0) continue;
        EXPECT_TRUE(shown(c.extraob[t.sign]));
        stepGame(0.9);
        EXPECT_TRUE(shown(c.extraob[t.sign]));
        stepGame(0.15);
        EXPECT_FALSE(shown(c.extraob[t.sign]));
    }
}

TEST_F(Player2Test, TheAccidentShowsItsCameraForFiveSeconds) {
    drive(4);
    GameManager2& c = controller();
    auto z = enterZone("accident");
    EXPECT_TRUE(braked());
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(c.Level_cams[5]));
    EXPECT_TRUE(playing(20));
    // Steps to about 4.95 and then 5.05. The brake, the camera and the controls all have to hold
    // until the first and change by the second.
    stepGame(4.95);
    EXPECT_FALSE(z);
    EXPECT_TRUE(braked());
    stepGame(0.1);
    EXPECT_FALSE(shown(c.Level_cams[5]));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(released());
}

TEST_F(Player2Test, TheJumpLandsTheVehicleBeyondTheBridgeAndOpensTheWayOn) {
    drive(4);
    GameManager2& c = controller();
    // Shown by hand so that finding it hidden at the end proves the jump switched it off.
    c.directionarrows[1].show();
    auto z = enterZone("pujmp");
    EXPECT_TRUE(braked());
    EXPECT_TRUE(shown(c.black_p));
    EXPECT_FLOAT_EQ(body().velocity().length(), 0);
    auto landing = c.positions[0]->transform().position();
    stepFrames(2, kFps);
    EXPECT_FALSE(z);
    EXPECT_NEAR(bus().transform().position().z, landing.z, 0.5);
    stepGame(1);
    EXPECT_FALSE(shown(c.black_p));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(c.Level_cams[6]));
    EXPECT_TRUE(shown(c.extraob[7]));
    EXPECT_TRUE(playing(28));
    // With the second already stepped, this reaches about 8.9, where the cut scene must still
    // hold; the next step passes 9.
    stepGame(7.9);
    EXPECT_TRUE(braked());
    // Still hidden here, so the check at the end proves that finishing the jump is what reveals
    // it.
    EXPECT_FALSE(shown(c.destinationpoint[0]));
    stepGame(0.15);
    EXPECT_FALSE(shown(c.Level_cams[6]));
    EXPECT_FALSE(shown(c.extraob[7]));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(released());
    EXPECT_FALSE(shown(c.directionarrows[1]));
    EXPECT_TRUE(shown(c.directionarrows[11]));
    EXPECT_TRUE(shown(c.destinationpoint[0]));
    // Measured again some nine seconds after the first check, with 1.0 of play instead of 0.5, so
    // a vehicle that rolled away during the scene would fail.
    EXPECT_NEAR(bus().transform().position().z, landing.z, 1.0) << "the vehicle stands at the landing";
}

TEST_F(Player2Test, AfterTheTrafficJamTheCameraComesBackThreeSecondsBeforeTheControls) {
    drive(2);
    GameManager2& c = controller();
    auto z = enterZone("Trafic trigger");
    EXPECT_TRUE(braked());
    EXPECT_TRUE(shown(c.black_p));
    stepGame(1.02);
    EXPECT_FALSE(z);
    EXPECT_FALSE(shown(c.black_p));
    EXPECT_TRUE(playing(29));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(c.Level_cams[8]));
    EXPECT_TRUE(shown(c.extraob[8]));
    // The camera is back by about 11.02 while the brake stays on; the controls then return between
    // about 13.92 and 14.07.
    stepGame(10);
    EXPECT_FALSE(shown(c.Level_cams[8]));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(shown(c.extraob[8]));
    EXPECT_TRUE(braked());
    stepGame(2.9);
    EXPECT_TRUE(braked());
    stepGame(0.15);
    EXPECT_FALSE(shown(c.extraob[8]));
    EXPECT_TRUE(released());
}

TEST_F(Player2Test, TheCheckPostDialogueSpeaksItsFiveLinesInTwentyThreeSeconds) {
    drive(1);
    GameManager2& c = controller();
    auto z = enterZone("checkpost");
    EXPECT_TRUE(braked());
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(c.Level_cams[4]));
    EXPECT_TRUE(c.extraob[6]->get<Animator>()->enabled());
    struct Line {
        double at;  // seconds after the zone
        int voice;
        const char* text;
        bool papers;
    };
    const Line lines[] = {
        {1, 23, "Good Morning Driver. Can i have your Driving License and Bus papers please.", false},
        {6, 24, "Sure sir. Here is my License and papers you can check it.", true},
        {11, 25, "How many Passengers are onboard?", false},
        {14, 26, "There are 10 Passengers in my bus.", false},
        {18, 27, "Ok you can Go. Have a safe Journey.", false},
    };
    // Every deadline is counted from this moment rather than from the previous step, so frame
    // rounding does not add up over the dialogue.
    const double entered = engine.clock().time();
    // Holds the text expected just before each line. It starts as whatever was displayed on entry,
    // so the first check, at 0.95, proves nothing was spoken early.
    std::string before = c.policetext->text;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        // For the line at 6, for example, the old text must stand at 5.95 and the new text and
        // voice must be there at 6.05.
        stepTo(entered + line.at - 0.05);
        EXPECT_EQ(c.policetext->text, before);
        EXPECT_FALSE(playing(line.voice));
        stepTo(entered + line.at + 0.05);
        EXPECT_EQ(c.policetext->text, line.text);
        EXPECT_TRUE(playing(line.voice));
        EXPECT_TRUE(shown(c.extraob[5]));
        // Compared for equality, so the object must appear with the second line and be gone again
        // by the third.
        EXPECT_EQ(shown(c.extraob[4]), line.papers);
        EXPECT_TRUE(braked());
        before = line.text;
    }
    EXPECT_FALSE(z);
    stepTo(entered + 23 - 0.05);
    EXPECT_TRUE(shown(c.Level_cams[4]));
    EXPECT_TRUE(braked());
    stepTo(entered + 23 + 0.05);
    EXPECT_FALSE(shown(c.extraob[5]));
    EXPECT_FALSE(shown(c.Level_cams[4]));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(released());
}

TEST_F(Player2Test, CutScenesRunOnWhenTheControllerStopsItsOwnRoutines) {
    drive(1);
    GameManager2& c = controller();
    enterZone("checkpost");
    stepGame(2);
    // By now only the line at 1 second has been spoken. If the dialogue ran as a routine of the
    // controller, it would freeze there and the last text would never come.
    c.dooropenfun();  // stops every routine of the controller
    stepGame(21.1);
    EXPECT_EQ(c.policetext->text, "Ok you can Go. Have a safe Journey.");
    EXPECT_FALSE(shown(c.Level_cams[4]));
}

TEST_F(Player2Test, OnlyTheExactTagsStartAnEvent) {
    drive(2);
    for (const char* tag :
         {"Traffic trigger", "trafic trigger", "pujump", "Complete1", "Pick", "check post"}) {
        SCOPED_TRACE(tag);
        auto z = enterZone(tag);
        stepGame(0.1);
        EXPECT_TRUE(z);
        EXPECT_TRUE(released());
        EXPECT_FALSE(shown(controller().black_p));
        EXPECT_TRUE(drivingCameraOn());
    }
}

TEST_F(Player2Test, ACarCrashOnlySoundsAndLeavesCruiseOn) {
    drive(0);
    GameManager2& c = controller();
    // Cruise goes on first, so the accelerator still being pressed afterwards shows that the crash
    // left it alone.
    c.Cruze();
    collide("Car");
    EXPECT_TRUE(playing(34));
    EXPECT_TRUE(find("accelerator")->get<kit::AcceleratorButton>()->pressed);
    EXPECT_FALSE(shown(c.passengertext->gameObject()));
}

TEST_F(Player2Test, AnyOtherHitReleasesCruiseAndVoicesTheNextComplaintInTurn) {
    drive(0);
    GameManager2& c = controller();
    // Starting at 3 takes the four hits across the wrap: 3, 4, then (4 + 1) % 5 = 0, then 1.
    c.Audio = 3;
    for (int expected : {3, 4, 0, 1}) {
        SCOPED_TRACE(expected);
        c.Cruze();
        collide("Untagged");
        EXPECT_FALSE(find("accelerator")->get<kit::AcceleratorButton>()->pressed);
        EXPECT_TRUE(c.cruizebtn->get<Button>()->interactable);
        EXPECT_TRUE(shown(c.passengertext->gameObject()));
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(shown(c.alltextspassengers[k]->gameObject()), k == expected) << "line " << k;
            EXPECT_EQ(c.alltextsounds[k]->isPlaying(), k == expected) << "voice " << k;
        }
        EXPECT_FALSE(playing(34));
        stepGame(2.95);
        // The index advances when the complaint is hidden, about three seconds after the hit, and
        // not at the hit itself.
        EXPECT_EQ(c.Audio, expected);
        stepGame(0.1);
        EXPECT_FALSE(shown(c.passengertext->gameObject()));
        EXPECT_FALSE(shown(c.alltextspassengers[expected]->gameObject()));
        EXPECT_EQ(c.Audio, (expected + 1) % 5);
        // A clip longer than the three seconds would still be playing in the next round and fail
        // its check that a single voice sounds.
        for (int k = 0; k < 5; ++k) c.alltextsounds[k]->stop();
    }
}

TEST_F(Player2Test, TwoHitsWithinThreeSecondsShowOneComplaintAndAdvanceTwice) {
    drive(0);
    GameManager2& c = controller();
    c.Audio = 4;
    collide("Wall");
    stepGame(1);
    collide("Wall");
    EXPECT_TRUE(shown(c.alltextspassengers[4]->gameObject()));
    stepGame(2.05);
    EXPECT_EQ(c.Audio, 0);
    EXPECT_FALSE(shown(c.alltextspassengers[4]->gameObject()));
    stepGame(1);
    EXPECT_EQ(c.Audio, 1);
    EXPECT_FALSE(shown(c.alltextspassengers[0]->gameObject()))
        << "the second hide falls on a line never shown";
}

TEST_F(Player2Test, TheShippedVoicesAreNamedForSpeech) {
    startLevel(0);
    GameManager2& c = controller();
    for (int k = 0; k < 5; ++k) {
        // Sounds 23 to 27 are the voices the check post dialogue expects, in order; sound 25, for
        // example, must be "voice checkpost3".
        EXPECT_EQ(c.allsounds[23 + k]->clip.name, "voice checkpost" + std::to_string(k + 1));
        EXPECT_EQ(c.alltextsounds[k]->clip.name, "voice complaint" + std::to_string(k + 1));
    }
}

TEST_F(Player2Test, AVehicleWithoutItsControllerIgnoresZonesWithOneLine) {
    drive(0);
    auto trigger = bus().get<Player2>();
    trigger->manager = {};
    // Compared as a difference, so errors logged earlier do not count. The zone and the hit
    // together may add just one, and it is the zone's.
    const int before = errorCount();
    auto z = enterZone("complete1");
    collide("Wall");
    stepGame(0.1);
    EXPECT_EQ(errorCount(), before + 1);
    EXPECT_EQ(log.texts(LogLevel::Error).back(),
              "Player2 on \"Players0\" has no manager; the zone \"complete1\" is ignored");
    EXPECT_TRUE(z);
}

}  // namespace
