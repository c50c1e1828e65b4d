/*
 * Drives the bus into tagged zones and into crashes, and checks what follows at once and what
 * follows after a delay. Most tests load a level, let the intro finish, pass a zone to every
 * component of the bus and then step the clock. Delayed effects are pinned by checking just before
 * and just after the moment they are due, so the waits within a test add up and cannot be changed
 * singly. A drag of 10 marks a braked bus and 0.01 a released one.
 */
#include <gtest/gtest.h>

#include <set>

#include "modes/route/route_bus.h"
#include "modes/route/route_fixture.h"

using namespace engine;
using testing_support::RouteFixture;

namespace {

class RouteZonesTest : public RouteFixture {
  protected:
    // A seated level handed to the player, with the bus rolling down the road.
    void driveOff(int level) {
        startLevel(level);
        finishIntro();
        roll();
    }
    // Speed 8 along the bus's own forward direction lets a test tell a zone that zeroes the
    // velocity from one that merely raises the drag.
    void roll() { body().setVelocity(bus().transform().forward() * 8); }
};

TEST_F(RouteZonesTest, TheStopHaltsTheBusDeadAndSetsItDownAtTheStopPose) {
    driveOff(1);
    GameplayController& c = controller();
    // The reference is taken before entering because zone() finds shown zones only, and this one
    // is hidden by the time it is checked.
    Ref<GameObject> stop = zone("stoppoint");
    enterZone(*stop);
    EXPECT_FLOAT_EQ(body().drag, 10);
    EXPECT_EQ(body().velocity(), Vec3{});
    EXPECT_FALSE(stop->activeSelf()) << "hidden, so that it fires once";
    EXPECT_FALSE(shown(c.ui));
    EXPECT_TRUE(sound(route::kZoneChime).isPlaying());
    EXPECT_FALSE(sound(route::kDrivingMusic).isPlaying());
    // The move to the stop pose happens behind the black panel, so the position is checked while
    // the panel is still up.
    stepSeconds(1.05);
    EXPECT_TRUE(shown(c.black_p));
    Vec3 pose = c.busposition[1]->transform().position();
    EXPECT_LT(Vec3::distance(bus().transform().position(), pose), 0.1f);
    stepSeconds(0.5);
    EXPECT_FALSE(shown(c.black_p));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_FALSE(shown(c.mainrcccam));
    EXPECT_TRUE(shown(bus().child(route::kStopView)));
    EXPECT_FALSE(shown(c.pickdooropen));
    // This brings the time since the zone to 4.55 s (1.05 + 0.5 + 3). The door button was still
    // hidden at 1.55 s, and the bus must not have drifted in between.
    stepSeconds(3);
    EXPECT_TRUE(shown(c.pickdooropen));
    EXPECT_LT(Vec3::distance(bus().transform().position(), pose), 0.3f) << "still held there";
}

TEST_F(RouteZonesTest, TheDestinationOnlyBrakesAndLeavesTheBusWhereItRolls) {
    driveOff(3);
    GameplayController& c = controller();
    // Shown by hand so that the later check proves the zone hides the arrow, rather than finding
    // one that was hidden all along.
    c.directionarrows[3].show();
    Ref<GameObject> finish = zone("Finish");
    Vec3 at = bus().transform().position();
    enterZone(*finish);
    EXPECT_FLOAT_EQ(body().drag, 10);
    EXPECT_GT(body().velocity().length(), 5) << "braked, not stopped dead";
    EXPECT_FALSE(finish->activeSelf());
    EXPECT_FALSE(shown(c.directionarrows[3]));
    EXPECT_FALSE(shown(c.ui));
    EXPECT_FALSE(sound(route::kDrivingMusic).isPlaying());
    // Six frames are 0.1 s, in which an unbraked bus would cover 0.8. Going past 0.3 shows that it
    // was neither frozen nor moved to a pose.
    stepFrames(6);
    EXPECT_GT(Vec3::distance(bus().transform().position(), at), 0.3f);
    stepSeconds(1);
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_FALSE(shown(c.mainrcccam));
    EXPECT_TRUE(shown(bus().child(route::kDropOffView)));
    stepSeconds(4.85);  // 5.95 s after the zone
    EXPECT_FALSE(shown(c.dooropen));
    stepSeconds(0.1);
    EXPECT_TRUE(shown(c.dooropen));
}

TEST_F(RouteZonesTest, AfterACutSceneTheMusicStaysPaused) {
    startLevel(1);
    finishIntro();
    GameplayController& c = controller();
    enterZone("cutscene");
    EXPECT_FLOAT_EQ(body().drag, 10);
    stepSeconds(1.6);
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(c.cutscene[1]));
    // The waits reach 25.4 s here and 25.6 s after the next step, on either side of the roughly
    // 1.5 s lead-in plus the 24 s group.
    stepSeconds(23.8);
    EXPECT_TRUE(shown(c.cutscene[1]));
    stepSeconds(0.2);  // level 1's group runs 24 s
    EXPECT_FALSE(shown(c.cutscene[1]));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(shown(c.ui));
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    EXPECT_FALSE(sound(route::kDrivingMusic).isPlaying());
}

TEST_F(RouteZonesTest, ACutSceneZoneOnTheLaterLevelsOnlyPausesTheBus) {
    startLevel(5);
    finishIntro();
    GameplayController& c = controller();
    enterZone("cutscene");
    // The controls are away at 1.4 s and back at 1.6 s, the span in which level 1 would have
    // switched to its cut scene camera.
    stepSeconds(1.4);
    EXPECT_FALSE(shown(c.ui));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(c.ui));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown(c.cutscene[i]));
}

TEST_F(RouteZonesTest, AfterTheBridgeTheMusicRestarts) {
    startLevel(3);
    finishIntro();
    GameplayController& c = controller();
    enterZone("bridge");
    EXPECT_FALSE(sound(route::kDrivingMusic).isPlaying());
    // The bridge shows group 3 by 2.1 s and has given the level back by 9.6 s. Unlike the ordinary
    // cut scene, it also starts the driving music again.
    stepSeconds(2.1);
    EXPECT_TRUE(shown(c.cutscene[3]));
    EXPECT_FALSE(drivingCameraOn());
    stepSeconds(7.5);
    EXPECT_FALSE(shown(c.cutscene[3]));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(shown(c.ui));
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    EXPECT_TRUE(sound(route::kDrivingMusic).isPlaying());
}

TEST_F(RouteZonesTest, WithMusicMutedTheBridgeLeavesTheMusicOff) {
    // Set before the level loads, so the mute holds from the first frame.
    Prefs::setInt("MusicMute", 1);
    startLevel(3);
    finishIntro();
    enterZone("bridge");
    stepSeconds(9.6);
    // The returned controls prove that the bridge sequence has ended, so the silence checked next
    // is not just the pause in the middle of it.
    EXPECT_TRUE(shown(controller().ui));
    EXPECT_FALSE(sound(route::kDrivingMusic).isPlaying());
}

TEST_F(RouteZonesTest, TurnPromptsShowTheirSignAndSoundThenTheZoneGoes) {
    struct Case {
        int level;
        const char* tag;
        int sound;
    };
    for (Case k : {Case{1, "left", route::kLeftPrompt}, Case{1, "right", route::kRightPrompt},
                   Case{3, "straight", route::kStraightPrompt}}) {
        SCOPED_TRACE(k.tag);
        startLevel(k.level);
        finishIntro();
        GameplayController& c = controller();
        Ref<GameObject> prompt = zone(k.tag);
        enterZone(*prompt);
        // The tag also serves as the name of the sign object, so one string finds both the zone
        // and its sign.
        EXPECT_TRUE(shown(find(k.tag)));
        EXPECT_TRUE(sound(k.sound).isPlaying());
        EXPECT_FLOAT_EQ(body().drag, 0.01f) << "a prompt does not brake";
        stepSeconds(1.45);
        // The reference itself is tested here: it turns false once its object is destroyed,
        // whereas a merely hidden zone would still test true. The steps to 1.45 s and 1.55 s
        // bracket the removal.
        EXPECT_TRUE(prompt);
        stepSeconds(0.1);
        EXPECT_FALSE(shown(find(k.tag)));
        EXPECT_FALSE(prompt) << "destroyed";
        (void)c;
    }
}

TEST_F(RouteZonesTest, ACheckpointShowsItsBadgeAndPaysNothing) {
    startLevel(1);
    finishIntro();
    GameplayController& c = controller();
    Ref<GameObject> checkpoint = zone("checkpoint");
    enterZone(*checkpoint);
    EXPECT_TRUE(shown(bus().child(route::kCheckpointEffect)));
    EXPECT_TRUE(shown(c.coinsbtn));
    // Two delays run side by side: the badge and the zone are gone by 1.6 s, while the coins
    // button stays past that and is gone by 3.1 s.
    stepSeconds(1.6);
    EXPECT_FALSE(checkpoint);
    EXPECT_FALSE(shown(bus().child(route::kCheckpointEffect)));
    EXPECT_TRUE(shown(c.coinsbtn));
    stepSeconds(1.5);
    EXPECT_FALSE(shown(c.coinsbtn));
    EXPECT_EQ(cash(), 0);
}

TEST_F(RouteZonesTest, WaterFailsTheLevel) {
    startLevel(1);
    finishIntro();
    enterZone("water");
    // Sound is cut at once, well before the fail panel, which is checked after 4.1 s.
    EXPECT_FLOAT_EQ(volume(), 0);
    stepSeconds(4.1);
    EXPECT_TRUE(shown(controller().fail_p));
}

TEST_F(RouteZonesTest, AZoneEventOutlivesTheControllersOwnRoutines) {
    startLevel(1);
    finishIntro();
    GameplayController& c = controller();
    enterZone("stoppoint");
    // Completing the level straight after the zone must not cancel the steps the stop still has to
    // come. At 4.6 s the door button and the complete panel are both up.
    c.complete();
    stepSeconds(4.6);
    EXPECT_TRUE(shown(c.pickdooropen));
    EXPECT_TRUE(shown(c.completepanel));
}

TEST_F(RouteZonesTest, CrashVoicesTakeTurnsWrapAndIgnoreCrashesWhileOneIsOn) {
    startLevel(1);
    GameplayController& c = controller();
    auto& trigger = *bus().get<Playeroffroadnew>();
    GameObject& emojis = *c.bus()->get<Playeroffroadnew>()->Emojies;
    c.Audio = 4;  // the last voice: the next crash wraps to the first
    collide();
    EXPECT_TRUE(trigger.isPlaying);
    EXPECT_EQ(trigger.emojiNumber, 4);
    EXPECT_TRUE(c.crashvoices[4]->isPlaying());
    EXPECT_TRUE(emojis.activeInHierarchy());
    EXPECT_TRUE(emojis.child(4)->activeSelf());
    // The counter moves on when the voice starts, not when it ends, so it already names the voice
    // for the next crash.
    EXPECT_EQ(c.Audio, 0);
    // Were this crash counted, the counter would read 1 and voice 0 would be playing.
    collide();  // while the voice is on
    EXPECT_EQ(c.Audio, 0);
    EXPECT_FALSE(c.crashvoices[0]->isPlaying());

    // Voice 4 lasts 1.4 s: the emoji stays the 1.5 s minimum.
    stepSeconds(1.45);
    // The 1.4 s clip has ended by now, so the flag follows the emoji's time on screen rather than
    // the sound.
    EXPECT_TRUE(trigger.isPlaying);
    stepSeconds(0.1);
    EXPECT_FALSE(trigger.isPlaying);
    EXPECT_FALSE(emojis.activeSelf());
    EXPECT_FALSE(emojis.child(4)->activeSelf());

    // With the flag down a crash counts again and takes the voice the counter was left at, 0,
    // before moving it on to 1.
    collide();
    EXPECT_EQ(trigger.emojiNumber, 0);
    EXPECT_TRUE(c.crashvoices[0]->isPlaying());
    EXPECT_EQ(c.Audio, 1);
}

TEST_F(RouteZonesTest, ALongCrashVoiceKeepsItsEmojiForTheWholeClip) {
    startLevel(1);
    GameplayController& c = controller();
    auto& trigger = *bus().get<Playeroffroadnew>();
    c.Audio = 3;  // 2.6 s
    collide();
    // Checked at 2.5 s and 2.7 s, around the clip's 2.6 s. A fixed hold of 1.5 s would already
    // fail the first check.
    stepSeconds(2.5);
    EXPECT_TRUE(trigger.isPlaying);
    stepSeconds(0.2);
    EXPECT_FALSE(trigger.isPlaying);
}

TEST_F(RouteZonesTest, TheFirstCrashVoiceIsDrawnFromTheFirstFive) {
    std::set<int> seen;
    // Each load draws afresh. With even odds, one given voice stays unseen through 30 loads with a
    // chance of 0.8 to the 30th power, about 0.1%.
    for (int run = 0; run < 30; ++run) {
        startLevel(1);
        int first = controller().Audio;
        ASSERT_GE(first, 0);
        ASSERT_LE(first, 4);
        seen.insert(first);
    }
    EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
