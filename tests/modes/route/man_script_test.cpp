/*
 * Plays the on-foot part of a level: a tagged zone that offers the drive button, the press that
 * hands the level over to the bus, and a footstep loop that follows a stick. Zone contact is
 * simulated by calling the trigger callbacks on the man's components, so no test has to walk him
 * anywhere. The first two tests load a level and let its intro run out before they touch a zone.
 * The last one builds its own objects and needs no level.
 */
#include <gtest/gtest.h>

#include "kit/touch_joystick.h"
#include "modes/route/joystick_footstep_sound.h"
#include "modes/route/man_script.h"
#include "modes/route/route_bus.h"
#include "modes/route/route_fixture.h"

using namespace engine;
using testing_support::RouteFixture;

namespace {

class RouteOnFootTest : public RouteFixture {
  protected:
    GameObject& man() { return *controller().simpleman; }
    void manEnters(GameObject& zone) {
        for (const auto& c : man().components()) Lifecycle::triggerEnter(*c, zone);
    }
    void manLeaves(GameObject& zone) {
        for (const auto& c : man().components()) Lifecycle::triggerExit(*c, zone);
    }
};

TEST_F(RouteOnFootTest, TheDriveButtonShowsOnlyWhileTheDriverStandsInTheBoardingZone) {
    startLevel(0);
    finishIntro();
    GameplayController& c = controller();
    GameObject& boarding = *c.bustrigger[0];
    ASSERT_TRUE(boarding.compareTag("drive"));
    EXPECT_FALSE(shown("drivebtn"));
    manEnters(*c.stoppoint[1]);  // another tag does nothing
    EXPECT_FALSE(shown("drivebtn"));
    manEnters(boarding);
    EXPECT_TRUE(shown("drivebtn"));
    manLeaves(boarding);
    EXPECT_FALSE(shown("drivebtn"));
    manEnters(boarding);
    EXPECT_TRUE(shown("drivebtn"));
}

TEST_F(RouteOnFootTest, DrivingHandsTheLevelToTheBusBehindABlackCut) {
    struct Case {
        int level, zone, props, stop;
    };
    // The indices into the controller's arrays do not run in step with the level: level 2 uses
    // boarding zone 1, props 1 and stop 2, while level 4 uses zone 2 with props 4 and stop 4.
    for (Case k : {Case{0, 0, 0, 0}, Case{2, 1, 1, 2}, Case{4, 2, 4, 4}}) {
        SCOPED_TRACE(k.level);
        startLevel(k.level);
        finishIntro();
        GameplayController& c = controller();
        ASSERT_TRUE(sound(route::kOnFootAmbience).isPlaying());
        manEnters(*c.bustrigger[k.zone]);
        ASSERT_TRUE(press("drivebtn"));
        EXPECT_TRUE(shown("blackpanel"));
        EXPECT_FALSE(shown(c.bustrigger[k.zone]));
        EXPECT_FALSE(shown(c.extraob[k.props]));
        EXPECT_TRUE(drivingCameraOn());
        EXPECT_TRUE(shown(c.mainrcccam));
        EXPECT_TRUE(shown(c.stoppoint[k.stop]));
        EXPECT_FALSE(shown(c.ui));
        // The checks above see what the press changes at once, under the black panel. Those below
        // need the cut to be over, which must happen within 0.55 s.
        stepSeconds(0.55);
        EXPECT_TRUE(shown(c.ui));
        EXPECT_FALSE(shown("blackpanel"));
        EXPECT_TRUE(shown(c.rcccanvas));
        EXPECT_FALSE(shown(c.simpleman));
        EXPECT_FALSE(shown(c.simplemancontroller));
        EXPECT_FALSE(sound(route::kOnFootAmbience).isPlaying());
        EXPECT_TRUE(sound(route::kDriveStart).isPlaying());
    }
}

TEST_F(RouteOnFootTest, FootstepsFollowTheStick) {
    GameObject& walker = make("walker");
    auto& stick = make("joystick").add<kit::TouchJoystick>();
    auto& steps = make("footstepSound").add<AudioSource>();
    steps.clip = {"footsteps", 0.8f};
    steps.loop = true;
    auto& footsteps = walker.add<JoystickFootstepSound>();
    footsteps.joystick = Ref<kit::TouchJoystick>(stick);
    footsteps.footstepSound = Ref<AudioSource>(steps);
    stepFrames(1);
    EXPECT_FALSE(steps.isPlaying());

    stick.setInput({0, 1});
    stepFrames(1);
    EXPECT_TRUE(steps.isPlaying());
    EXPECT_FLOAT_EQ(steps.pitch, 1.5f);
    // The length of this push is 0.5 (0.09 + 0.16 = 0.25, whose root is 0.5), so the pitch lands
    // halfway between 1.0 at rest and 1.5 at full push.
    stick.setInput({0.3f, 0.4f});
    stepFrames(1);
    EXPECT_FLOAT_EQ(steps.pitch, 1.25f);
    // A push this small counts as rest: the loop stops and the pitch goes back to exactly 1.0, not
    // to the 1.05 that the same slope would give.
    stick.setInput({0, 0.1f});
    stepFrames(1);
    EXPECT_FALSE(steps.isPlaying());
    EXPECT_FLOAT_EQ(steps.pitch, 1.0f);

    footsteps.footstepSound.reset();  // nothing to play: nothing happens
    stick.setInput({0, 1});
    stepFrames(1);
    EXPECT_FALSE(steps.isPlaying());
}

}  // namespace
