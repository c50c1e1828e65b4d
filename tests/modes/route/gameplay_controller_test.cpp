/*
 * Plays the route scene through the fixture and checks what a player would notice: which objects
 * show, which sounds play, how fast time runs and what gets saved. A typical test loads a level
 * with startLevel, takes the controller, advances the game and then looks at the scene. stepUntil
 * goes to a point in scene time, while stepSeconds and stepFrames advance by an amount, so waits
 * near a deadline come in pairs just before and just after it. Tests that need the driving or
 * walking phase must call finishIntro first. Level and bus picks live in static fields, and coins,
 * volume and weather in Prefs, outside the scene itself.
 */
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/render_settings.h"
#include "kit/chase_camera.h"
#include "kit/control_buttons.h"
#include "modes/route/route_bus.h"
#include "modes/route/route_fixture.h"

using namespace engine;
using testing_support::RouteFixture;

namespace {

// Levels are named by their index, as the selection field counts them (level 0 is the player's first).
class RouteLevelTest : public RouteFixture {};

// ---- Scene start ----

TEST_F(RouteLevelTest, StartShowsOnlyThePickedLevelAndBusAtItsStartPose) {
    // Level and bus get different numbers, so a mix-up of the two indices shows: levels[3] and
    // Players[4] must be visible and the other five of either list hidden.
    startLevel(3, 4);
    GameplayController& c = controller();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shown(c.levels[i]), i == 3) << "level " << i;
        EXPECT_EQ(shown(c.Players[i]), i == 4) << "bus " << i;
    }
    Vec3 at = bus().transform().position();
    Vec3 start = c.startpos[3]->transform().position();
    // Height is left out of the comparison, so the check does not depend on how the bus rests on
    // the ground.
    EXPECT_NEAR(at.x, start.x, 0.05f);
    EXPECT_NEAR(at.z, start.z, 0.05f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(engine.render().targetFrameRate, 0);
    EXPECT_EQ(engine.render().sleepTimeout, RenderSettings::kNeverSleep);
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_FALSE(shown(c.indicatorselect[0]));
    EXPECT_GE(c.Audio, 0);
    EXPECT_LE(c.Audio, 4);
    EXPECT_EQ(errorCount(), 0) << ::testing::PrintToString(log.texts(LogLevel::Error));
}

TEST_F(RouteLevelTest, TheChaseCameraFollowsTheBusTable) {
    struct Case {
        int bus;
        float distance, height;
    };
    // The table repeats after three buses: 0 and 3 share 15 and 3.5, 1 and 4 share 13.5 and 3.2, 2
    // and 5 share 14.5 and 3.2. The rig is fetched again after each startLevel, because it belongs
    // to the scene just started.
    for (Case k : {Case{0, 15, 3.5f}, Case{1, 13.5f, 3.2f}, Case{2, 14.5f, 3.2f}, Case{3, 15, 3.5f},
                   Case{4, 13.5f, 3.2f}, Case{5, 14.5f, 3.2f}}) {
        startLevel(1, k.bus);
        auto rig = controller().mainrcccam->get<kit::ChaseCamera>();
        EXPECT_FLOAT_EQ(rig->distance, k.distance) << "bus " << k.bus;
        EXPECT_FLOAT_EQ(rig->height, k.height) << "bus " << k.bus;
    }
}

TEST_F(RouteLevelTest, TestOverridesPickTheLevelAndBusAndOutliveTheScene) {
    // Starts from a different level than the override asks for, so a later 4 can only come from
    // LevelNumber.
    LevelSelectionoffroad::LevelNo = 0;
    ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayOffroad));
    GameplayController& c = controller();
    // The overrides go in after the load and before the first stepped frame, so that frame has to
    // read them and write them back to the static selection fields. Those fields belong to no
    // scene, which is why the values are still there once the main menu has loaded.
    c.isTestingLevel = true;
    c.LevelNumber = 4;
    c.isTestingBus = true;
    c.BusNumber = 2;
    stepFrames(1);
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 4);
    EXPECT_EQ(Vehicalselection::_index, 2);
    EXPECT_TRUE(shown(c.levels[4]));
    EXPECT_TRUE(shown(c.Players[2]));
    ASSERT_TRUE(engine.scenes().loadNow(scenes::kMainMenu));
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 4);
    EXPECT_EQ(Vehicalselection::_index, 2);
}

TEST_F(RouteLevelTest, ALevelAndBusBeyondTheListsAreReportedAndTheSceneRunsOn) {
    // Both lists hold six elements, so 5 is the last valid index. Two different bad numbers tie
    // each message to its own list.
    startLevel(7, 9);
    EXPECT_TRUE(
        log.contains("GameplayController.levels: element 7 is out of range (the list has 6 elements)"));
    EXPECT_TRUE(
        log.contains("GameplayController.Players: element 9 is out of range (the list has 6 elements)"));
    const int reported = errorCount();
    // Sixty seconds outlast the longest intro, 57 s on level 3, so a late hand-over or an error
    // repeated per frame would show up by now.
    stepSeconds(60);
    EXPECT_EQ(errorCount(), reported) << "reported once, not every frame";
    GameplayController& c = controller();
    EXPECT_FALSE(shown(c.ui)) << "no intro and no hand-over for a level the scene does not have";
    // Completion does not depend on the level existing: its panel still comes up once the
    // four-second cover has passed.
    c.complete();
    stepSeconds(4.1);
    EXPECT_TRUE(shown(c.completepanel));
}

// The bands leave gaps at exactly 2050 and 5000 MB: such a device keeps the scene's own settings.
TEST_F(RouteLevelTest, GraphicsFollowTheDeviceMemoryWithGapsAt2050And5000) {
    struct Case {
        int memoryMB;
        float farClip;  // 0: untouched
        bool fogOff;
    };
    const Color kSceneAmbient{0.2f, 0.3f, 0.4f, 1};
    // The values sit on both sides of each border: 2049 gives a far plane of 80, 2050 changes
    // nothing and 2051 gives 120; likewise 4999 gives 120, 5000 nothing and 5001 gives 250. Fog
    // goes off in the lowest band and stays on in the others.
    for (Case k : {Case{1024, 80, true}, Case{2049, 80, true}, Case{2050, 0, false}, Case{2051, 120, false},
                   Case{4999, 120, false}, Case{5000, 0, false}, Case{5001, 250, false}}) {
        SCOPED_TRACE(k.memoryMB);
        engine.device().overrideMemoryMB(k.memoryMB);
        // Fog and ambient light are set again for each case, since an earlier case may have
        // changed them and an untouched device must be seen to keep exactly these values.
        engine.render().fog = true;
        engine.render().ambientLight = kSceneAmbient;
        // An unreadable saved weather leaves the light alone, so the band's own change shows.
        Prefs::setInt("Weather", 7);
        startLevel(0);
        GameplayController& c = controller();
        float farClip = c.rcc_cam->get<Camera>()->farClipPlane;
        if (k.farClip == 0) {
            // A zero in the table stands for "untouched", so the scene camera's own far plane of
            // 1000 is expected here, not 0.
            EXPECT_FLOAT_EQ(farClip, 1000);
            EXPECT_TRUE(shown(c.directionlight));
            EXPECT_EQ(engine.render().ambientLight, kSceneAmbient);
        } else {
            EXPECT_FLOAT_EQ(farClip, k.farClip);
            EXPECT_FALSE(shown(c.directionlight));
            EXPECT_EQ(engine.render().ambientLight, (Color{1, 1, 1, 1 / 255.0f}));
        }
        EXPECT_EQ(engine.render().fog, !k.fogOff);
    }
}

// ---- The intro ----

struct IntroCase {
    int level;
    // Seconds of scene time up to the hand-over. The test looks 0.1 s to either side, so 22.5 is
    // checked at 22.4 and 22.6.
    double length;
    bool onFoot;
    int weather;  // as the weather controller saves it: 0 day, 1 rain, 2 night
};

// Runs the same intro check once per IntroCase, with the level's expected length, hand-over and
// weather as the parameter.
class RouteIntroTest : public RouteFixture, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(RouteIntroTest, TheIntroShotRunsItsLengthThenHandsOverOnFootOrSeated) {
    const IntroCase k = GetParam();
    // The saved value is chosen to differ from the expected one: a night level starts with 0
    // saved, the others with 2. Without that, a level that never wrote its weather could still
    // pass.
    Prefs::setInt("Weather", k.weather == 2 ? 0 : 2);  // the saved weather gives way to the level's
    startLevel(k.level);
    GameplayController& c = controller();
    stepFrames(1);
    EXPECT_FALSE(shown(c.ui));
    EXPECT_FALSE(drivingCameraOn());
    EXPECT_TRUE(shown(c.Level_cams[k.level]));
    // The level's weather is looked for three frames into the scene, not right after the start.
    stepFrames(2);
    EXPECT_EQ(Prefs::getInt("Weather", -1), k.weather);
    stepUntil(k.length - 0.1);
    EXPECT_TRUE(shown(c.Level_cams[k.level])) << "still in the intro";
    EXPECT_TRUE(shown(c.moviePanel));
    stepUntil(k.length + 0.1);
    EXPECT_FALSE(shown(c.Level_cams[k.level]));
    EXPECT_FALSE(shown(c.moviePanel));
    EXPECT_FALSE(shown(c.msgBx));
    // activeSelf reads the line's own switch. With the box already hidden, this makes sure the
    // lines were switched off too and would not reappear when the box is next shown.
    for (const auto& line : c.msgBx->children()) EXPECT_FALSE(line->activeSelf());
    EXPECT_TRUE(shown(bus().child(route::kMarkerGroups)->child(k.level)));
    if (k.onFoot) {
        const int foot = k.level / 2;  // levels 0, 2, 4 use the driver starts 0, 1, 2
        EXPECT_FALSE(shown(c.ui));
        EXPECT_FALSE(drivingCameraOn());
        EXPECT_FALSE(shown(c.rcccanvas));
        EXPECT_FALSE(shown(c.mainrcccam));
        EXPECT_TRUE(shown(c.simplemancontroller));
        EXPECT_TRUE(shown(c.bustrigger[foot]));
        // The extras follow no formula: level 0 uses element 0, level 2 element 1 and level 4
        // element 4. Elements 2 and 3 belong to level 3, which starts seated.
        EXPECT_TRUE(shown(c.extraob[k.level == 0 ? 0 : k.level == 2 ? 1 : 4]));
        Vec3 man = c.simpleman->transform().position();
        Vec3 spot = c.manposition[foot]->transform().position();
        EXPECT_LT(Vec3::distance(man, spot), 0.01f);
        EXPECT_TRUE(sound(route::kOnFootAmbience).isPlaying());
    } else {
        EXPECT_TRUE(shown(c.ui));
        EXPECT_TRUE(drivingCameraOn());
        EXPECT_TRUE(sound(route::kDriveStart).isPlaying());
        EXPECT_TRUE(sound(route::kDrivingMusic).isPlaying());
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// Even levels hand over on foot and odd ones seated, and the weather runs 0, 1, 2 twice over. The
// lengths follow no rule, so a changed intro needs its number changed here.
INSTANTIATE_TEST_SUITE_P(AllSix, RouteIntroTest,
                         ::testing::Values(IntroCase{0, 23, true, 0}, IntroCase{1, 30, false, 1},
                                           IntroCase{2, 22.5, true, 2}, IntroCase{3, 57, false, 0},
                                           IntroCase{4, 21, true, 1}, IntroCase{5, 13, false, 2}));

TEST_F(RouteLevelTest, TheDoubleSpeedButtonShowsInItsWindowAndTheIntroResetsTheTimeScale) {
    startLevel(1);  // button from 8 s for 21 s, intro 30 s
    GameplayController& c = controller();
    stepUntil(7.9);
    EXPECT_FALSE(shown(c.Anime2XButton));
    stepUntil(8.1);
    EXPECT_TRUE(shown(c.Anime2XButton));
    ASSERT_TRUE(press("Anime2XButton"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 2);
    // The window closes at 8 + 21 = 29 s of scene time. Double speed makes scene time pass faster
    // but does not move that point, so 28.9 and 29.1 still enclose it.
    stepUntil(28.9);
    EXPECT_TRUE(shown(c.Anime2XButton));
    stepUntil(29.1);
    EXPECT_FALSE(shown(c.Anime2XButton));
    stepUntil(30.1);
    EXPECT_TRUE(shown(c.ui));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(RouteLevelTest, LevelFivesIntroHasNoButtonLastsThirteenSecondsAndKeepsTheTimeScale) {
    startLevel(5);
    GameplayController& c = controller();
    // Set through the controller directly, because this intro offers no button to press. The odd
    // value 3 can be told from both the normal speed and the button's 2.
    c.Animation2XSpeed(3);
    bool buttonSeen = false;
    // Looks after each frame instead of at a few chosen times, so even a button that shows for a
    // moment is caught.
    while (sceneTime() < 12.9) {
        stepFrames(1);
        buttonSeen = buttonSeen || shown(c.Anime2XButton);
    }
    EXPECT_FALSE(buttonSeen);
    EXPECT_FALSE(shown(c.ui));
    stepUntil(13.2);
    EXPECT_TRUE(shown(c.ui));
    EXPECT_TRUE(shown(c.stoppoint[5]));
    EXPECT_FLOAT_EQ(Time::timeScale(), 3) << "level 5 does not reset the time scale";
}

TEST_F(RouteLevelTest, EndStepExtrasShowAndHideTheirZonesAndProps) {
    startLevel(2);
    GameplayController& c = controller();
    // The two levels treat their stop zone in opposite ways: level 2 shows it during the intro and
    // hides it at the end, level 3 keeps it hidden until the end.
    EXPECT_TRUE(shown(c.stoppoint[2]));
    finishIntro();
    EXPECT_FALSE(shown(c.stoppoint[2]));

    startLevel(3);
    GameplayController& c3 = controller();
    EXPECT_FALSE(shown(c3.stoppoint[3]));
    finishIntro();
    EXPECT_TRUE(shown(c3.extraob[2]));
    EXPECT_TRUE(shown(c3.extraob[3]));
    EXPECT_TRUE(shown(c3.stoppoint[3]));
}

TEST_F(RouteLevelTest, SkipOfflineOnlyShowsTheNoticeAndTheIntroGoesOn) {
    online(false);
    startLevel(1);
    GameplayController& c = controller();
    stepUntil(3);
    ASSERT_TRUE(press("skipbtn"));
    EXPECT_TRUE(shown(c.nointernetPanel));
    // The notice stays for two seconds. Pressed at 3 s, it is still there at 4.9 and gone at 5.1,
    // while the intro runs on to its usual 30 s.
    stepUntil(4.9);
    EXPECT_TRUE(shown(c.nointernetPanel));
    stepUntil(5.1);
    EXPECT_FALSE(shown(c.nointernetPanel));
    EXPECT_TRUE(shown(c.moviePanel));
    stepUntil(29.9);
    EXPECT_FALSE(shown(c.ui));
    stepUntil(30.1);
    EXPECT_TRUE(shown(c.ui));
    // The marker group comes with the intro's own end, so it shows here, unlike after a skip that
    // works.
    EXPECT_TRUE(shown(bus().child(route::kMarkerGroups)->child(1)));
}

TEST_F(RouteLevelTest, SkipOnlineEndsTheIntroBehindTheShortCoverWithoutTheMarkerGroup) {
    startLevel(1);
    GameplayController& c = controller();
    stepUntil(9);  // the double-speed button is up
    // Raised first so that the skip has something to undo; at normal speed the check for 1 would
    // prove nothing.
    c.Animation2XSpeed(2);
    ASSERT_TRUE(press("skipbtn"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(shown(c.addloadingpannel2));
    // The skip came at 9 s and its cover lasts two seconds, so the hand-over falls at 11 s instead
    // of the level's 30 s.
    stepUntil(10.9);
    EXPECT_FALSE(shown(c.ui));
    stepUntil(11.1);
    EXPECT_FALSE(shown(c.addloadingpannel2));
    EXPECT_FALSE(shown(c.moviePanel));
    EXPECT_FALSE(shown(c.Anime2XButton));
    EXPECT_TRUE(shown(c.ui));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_FALSE(shown(c.Level_cams[1]));
    // The intro's own end never comes: the marker group stays hidden.
    stepUntil(31);
    EXPECT_FALSE(shown(bus().child(route::kMarkerGroups)->child(1)));
}

TEST_F(RouteLevelTest, SkipOnAnOnFootLevelPutsTheDriverOnFootAtOnce) {
    startLevel(4);
    GameplayController& c = controller();
    stepUntil(1);
    c.Animation2XSpeed(2);
    ASSERT_TRUE(press("skipbtn"));
    // Pressed at 1 s, with time for a two-second cover. The driver must be on foot by 3.2 s, far
    // ahead of the 21 s this intro would take by itself.
    stepUntil(3.2);
    EXPECT_TRUE(shown(c.simplemancontroller));
    EXPECT_TRUE(shown(c.bustrigger[2]));
    EXPECT_TRUE(shown(c.extraob[4]));
    EXPECT_FALSE(shown(c.ui));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// ---- Engine, indicators and the driving aids ----

TEST_F(RouteLevelTest, LevelTwosBusCannotMoveBeforeTheEngineButton) {
    startLevel(2);
    finishIntro();
    // finishIntro leaves the driver standing outside on this level. Drive puts him aboard
    // directly, so the test need not walk him to the bus.
    ASSERT_TRUE(call("ManScript", "Drive"));
    stepSeconds(1);
    GameplayController& c = controller();
    ASSERT_TRUE(shown(c.ui));
    auto pedal = find("accelerator")->get<kit::AcceleratorButton>();
    pedal->press();
    Vec3 before = bus().transform().position();
    stepSeconds(3);
    // A kinematic body ignores forces, which is why the held pedal has no effect for three
    // seconds.
    EXPECT_TRUE(body().isKinematic);
    EXPECT_LT(Vec3::distance(bus().transform().position(), before), 0.01f);
    ASSERT_TRUE(press("enginebtn"));
    EXPECT_FALSE(body().isKinematic);
    // The pedal has been held all along, so clearing isKinematic is enough for the bus to pull
    // away without a second press.
    stepSeconds(3);
    EXPECT_GT(Vec3::distance(bus().transform().position(), before), 2.0f);
}

// Held arrow keys reach no bus that nobody drives: not in the intro, not
// while the driver walks to it. Once aboard, the same keys drive it.
TEST_F(RouteLevelTest, TheArrowKeysMoveNoBusWhileTheDriverIsOnFoot) {
    startLevel(0);
    auto vehicle = bus().get<kit::VehicleController>();
    const Vec3 before = bus().transform().position();
    // Both keys stay down until the end of the test. The same press must be ignored in the intro
    // and on foot, then take effect once the driver is aboard.
    engine.input().pressKey("up");
    engine.input().pressKey("left");
    stepSeconds(5);
    EXPECT_FLOAT_EQ(vehicle->throttleInput, 0) << "in the intro";
    EXPECT_FLOAT_EQ(vehicle->steerInput, 0) << "in the intro";
    finishIntro();
    ASSERT_TRUE(shown(controller().simplemancontroller)) << "the driver is on foot";
    stepSeconds(3);
    EXPECT_FLOAT_EQ(vehicle->throttleInput, 0) << "on foot";
    EXPECT_FLOAT_EQ(vehicle->steerInput, 0) << "on foot";
    EXPECT_LT(Vec3::distance(bus().transform().position(), before), 0.05f);

    ASSERT_TRUE(call("ManScript", "Drive"));
    stepSeconds(1);
    // This bus is already running with nobody having pressed the engine button, unlike level 2's.
    // It is checked first so that a stopped engine is not mistaken for ignored keys.
    ASSERT_TRUE(vehicle->engineRunning);
    EXPECT_FLOAT_EQ(vehicle->throttleInput, 1) << "aboard, the keys drive";
    engine.input().releaseKey("up");
    engine.input().releaseKey("left");
}

TEST_F(RouteLevelTest, TheEngineButtonWorksOnceAndSwitchesTheLightsOn) {
    startLevel(1);
    finishIntro();
    GameplayController& c = controller();
    auto lights = GameplayController::FindNestedChildByName(c.bus(), "Lights");
    ASSERT_TRUE(lights);
    EXPECT_FALSE(shown(lights));
    EXPECT_TRUE(shown(c.enginebtn->child(0)));
    ASSERT_TRUE(press("enginebtn"));
    EXPECT_TRUE(shown(lights));
    EXPECT_FALSE(c.enginebtn->get<Button>()->interactable);
    EXPECT_FALSE(shown(c.enginebtn->child(0)));
    // press gives false here because the first press made the button non-interactable, so the
    // engine cannot be switched a second time with it.
    EXPECT_FALSE(press("enginebtn"));
    EXPECT_FALSE(log.contains("Lights object not found in car hierarchy!"));
}

TEST_F(RouteLevelTest, ABusWithoutLightsWarnsAndStartsAllTheSame) {
    startLevel(1);
    finishIntro();
    GameplayController& c = controller();
    // Renaming the object is enough to make the lookup fail, as it goes by exact name. The start
    // must carry on after the warning and still use up the button.
    GameplayController::FindNestedChildByName(c.bus(), "Lights")->setName("Lamps");
    ASSERT_TRUE(press("enginebtn"));
    EXPECT_EQ(log.count("Lights object not found in car hierarchy!"), 1);
    EXPECT_FALSE(c.enginebtn->get<Button>()->interactable);
}

TEST_F(RouteLevelTest, NestedLookupFindsTheParentOrTheFirstDescendantDepthFirstHiddenOnesIncluded) {
    GameObject& root = make("root");
    GameObject& a = root.createChild("a");
    GameObject& deep = a.createChild("x");
    // Two objects are named "x": one inside "a" and one directly under the root. Depth-first order
    // enters "a" before looking at the later sibling, so the deeper one wins; a level-by-level
    // search would return this one. Hiding "a" must not change that.
    root.createChild("x");
    a.hide();
    EXPECT_EQ(GameplayController::FindNestedChildByName(Ref<GameObject>(root), "x").get(), &deep);
    // The search begins with the given object itself, and an empty reference gives an empty
    // result.
    EXPECT_EQ(GameplayController::FindNestedChildByName(Ref<GameObject>(root), "root").get(), &root);
    EXPECT_FALSE(GameplayController::FindNestedChildByName(Ref<GameObject>(root), "y"));
    EXPECT_FALSE(GameplayController::FindNestedChildByName({}, "x"));
}

TEST_F(RouteLevelTest, AtMostOneIndicatorHighlightShows) {
    startLevel(1);
    GameplayController& c = controller();
    c.ToggleIndicatorleft();
    // Element 1 is the left highlight and element 0 the right. The intro is still running, so the
    // objects' own switches are read with activeSelf, independent of whether their parents show.
    EXPECT_TRUE(c.indicatorselect[1]->activeSelf());
    EXPECT_FALSE(c.indicatorselect[0]->activeSelf());
    c.ToggleIndicatorleft();
    EXPECT_FALSE(c.indicatorselect[1]->activeSelf());
    EXPECT_FALSE(c.indicatorselect[0]->activeSelf());
    // Left is on again when right is pressed, so the right toggle has to clear the other side as
    // well as set its own.
    c.ToggleIndicatorleft();
    c.ToggleIndicatorright();
    EXPECT_FALSE(c.indicatorselect[1]->activeSelf());
    EXPECT_TRUE(c.indicatorselect[0]->activeSelf());
    EXPECT_TRUE(c.isRightSelected);
    EXPECT_FALSE(c.isLeftSelected);
}

TEST_F(RouteLevelTest, DrivingAidsSetTopSpeedLookCameraAndSound) {
    startLevel(1);
    GameplayController& c = controller();
    auto vehicle = bus().get<kit::VehicleController>();
    // The 90 of speed1x is checked last, after 120 and 140, so it has to be set and cannot simply
    // be a value left from the start.
    c.speed2x();
    EXPECT_FLOAT_EQ(vehicle->maxSpeed, 120);
    c.speed3x();
    EXPECT_FLOAT_EQ(vehicle->maxSpeed, 140);
    c.speed1x();
    EXPECT_FLOAT_EQ(vehicle->maxSpeed, 90);
    c.dragon();
    EXPECT_TRUE(shown(c.mobiledrag));
    c.dragoff();
    EXPECT_FALSE(shown(c.mobiledrag));
    c.soundoff();
    // Muting leaves the saved volume alone. soundon reads VolumeValue at each call: with no such
    // key it gives 1, and after 0.6 is saved it gives 0.6.
    EXPECT_FLOAT_EQ(volume(), 0);
    c.soundon();
    EXPECT_FLOAT_EQ(volume(), 1) << "no saved volume: full, as the settings slider shows it";
    Prefs::setFloat("VolumeValue", 0.6f);
    c.soundon();
    EXPECT_FLOAT_EQ(volume(), 0.6f);
    c.horn3();
    EXPECT_TRUE(sound(route::kHorn3).isPlaying());
}

TEST_F(RouteLevelTest, SkyButtonsSwitchTheSkyAndOnBigDevicesTheLight) {
    startLevel(1);
    GameplayController& c = controller();
    stepSeconds(1);
    c.badalsky();
    // badalsky and snowsky share sky element 2. They differ in sound: badalsky starts kHorn1,
    // which the evening sky then stops, and snowsky does not start it.
    EXPECT_EQ(engine.render().skybox, c.skyboxesmat[2]);
    EXPECT_EQ(engine.render().ambientLight, (Color{191 / 255.0f, 191 / 255.0f, 191 / 255.0f, 1 / 255.0f}));
    EXPECT_TRUE(sound(route::kHorn1).isPlaying());
    c.Eveningsky();
    EXPECT_EQ(engine.render().skybox, c.skyboxesmat[1]);
    EXPECT_EQ(engine.render().ambientLight, (Color{251 / 255.0f, 209 / 255.0f, 177 / 255.0f, 1 / 255.0f}));
    EXPECT_FALSE(sound(route::kHorn1).isPlaying());
    c.daysky();
    EXPECT_EQ(engine.render().skybox, c.skyboxesmat[0]);
    EXPECT_EQ(engine.render().ambientLight, (Color{1, 1, 1, 1 / 255.0f}));

    // At 4096 MB or less only the sky changes.
    engine.device().overrideMemoryMB(4096);
    c.snowsky();
    EXPECT_EQ(engine.render().skybox, c.skyboxesmat[2]);
    // The white light is what daysky left behind. The limit includes 4096 itself, so at exactly
    // that size the light is not touched.
    EXPECT_EQ(engine.render().ambientLight, (Color{1, 1, 1, 1 / 255.0f}));
    EXPECT_FALSE(sound(route::kHorn1).isPlaying());
}

// ---- Passengers ----

class RouteStopTest : public RouteFixture {
  protected:
    // A seated level driven to its stop: the bus is set down there and the door button is up.
    void arriveAtTheStop(int level = 1) {
        // Meant for the seated levels 1, 3 and 5, which go straight from the intro to driving with
        // the music on. The tests below start from this state: bus at the stop, door button
        // showing, boarding not begun.
        startLevel(level);
        finishIntro();
        ASSERT_TRUE(sound(route::kDrivingMusic).isPlaying());
        enterZone("stoppoint");
        stepSeconds(4.6);
        ASSERT_TRUE(shown(controller().pickdooropen));
    }
    // The doors are driven by the Animator on the bus itself. Its "open" flag tells which way they
    // are moving or standing, and enabled() whether they are animated at all.
    engine::Animator& doors() { return *bus().get<engine::Animator>(); }
};

TEST_F(RouteStopTest, DoorButtonBoardingReturnsToDrivingWithoutRestartingTheMusic) {
    arriveAtTheStop(1);
    GameplayController& c = controller();
    ASSERT_TRUE(press("pickdooropen"));
    EXPECT_FALSE(shown(c.pickdooropen));
    EXPECT_FALSE(shown(c.idlepeople[1]));
    // The group shown is the one with the level's number, here 1. The panel path below uses group
    // 0 instead.
    EXPECT_TRUE(shown(bus().child(route::kBoardingGroups)->child(1)));
    EXPECT_TRUE(shown(c.fastbtn));
    stepSeconds(0.6);
    EXPECT_TRUE(doors().enabled());
    EXPECT_TRUE(doors().getBool("open"));
    EXPECT_TRUE(sound(route::kDoorSound).isPlaying());
    ASSERT_TRUE(press("fastbtn"));  // the player speeds the boarding up
    EXPECT_GT(Time::timeScale(), 1);
    // The wait is given in scene time because the fast button has changed the time scale. Counted
    // from the door button, 0.6 + 39.7 = 40.3 s is still too early and 40.6 s is late enough.
    stepUntil(sceneTime() + 39.7);
    EXPECT_FALSE(shown(c.pickdoorclose));
    stepUntil(sceneTime() + 0.3);
    EXPECT_TRUE(shown(c.pickdoorclose));
    EXPECT_TRUE(shown(c.directionarrows[1]));
    EXPECT_FALSE(shown(c.fastbtn));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    ASSERT_TRUE(press("pickdoorclose"));
    EXPECT_FALSE(doors().getBool("open"));
    stepSeconds(2.1);
    // The black screen covers the change from boarding view to driving view. It is up 2.1 s after
    // the close button and gone by 2.6 s.
    EXPECT_TRUE(shown(c.black_p));
    EXPECT_FALSE(shown(bus().child(route::kBoardingGroups)->child(1)));
    EXPECT_TRUE(shown(bus().child(route::kSeatedHolder)->child(0)));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_TRUE(shown(c.ui));
    EXPECT_TRUE(shown(c.mainrcccam));
    // A drag of 0.01 lets the bus roll freely again; pausing, for comparison, sets it to 50.
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    stepSeconds(0.5);
    EXPECT_FALSE(shown(c.black_p));
    EXPECT_FALSE(sound(route::kDrivingMusic).isPlaying()) << "the door path leaves the music paused";
}

TEST_F(RouteStopTest, PickUpPanelPathRestartsTheMusic) {
    arriveAtTheStop(1);
    GameplayController& c = controller();
    // More than the price, so the sum taken can be read from the rest: 800 - 500 = 300.
    Prefs::setInt("TotalCash", 800);
    c.PickPassengersPanel.show();
    ASSERT_TRUE(press("pickwithcoins"));
    EXPECT_EQ(cash(), 300);
    EXPECT_FALSE(shown(c.PickPassengersPanel));
    EXPECT_TRUE(shown(c.SuccessPanel));
    // The steps run by themselves from here, counted from the purchase: doors open by 2.1 s,
    // people walking in by 5.1 s, doors closing by 12.1 s, driving again by 14.1 s.
    stepSeconds(2.1);
    EXPECT_FALSE(shown(c.SuccessPanel));
    EXPECT_TRUE(shown(bus().child(route::kBoardingGroups)->child(0)));
    EXPECT_TRUE(doors().getBool("open"));
    stepSeconds(3);
    EXPECT_FALSE(shown(c.idlepeople[1]));
    EXPECT_TRUE(shown(bus().child(6))) << "level 1 walks its passengers in through child 6";
    stepSeconds(7);
    EXPECT_FALSE(shown(bus().child(6)));
    EXPECT_TRUE(shown(bus().child(route::kDropOffView)));
    EXPECT_FALSE(doors().getBool("open"));
    stepSeconds(2);
    EXPECT_FALSE(doors().enabled());
    // This path hides the holder of all boarding groups, so its groups are out of sight together.
    EXPECT_FALSE(shown(bus().child(route::kBoardingGroups)));
    EXPECT_TRUE(shown(c.ui));
    EXPECT_TRUE(drivingCameraOn());
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    EXPECT_TRUE(shown(c.directionarrows[1]));
    EXPECT_TRUE(sound(route::kDrivingMusic).isPlaying());
}

TEST_F(RouteStopTest, PaidPickUpNeedsFiveHundredCoins) {
    arriveAtTheStop(1);
    GameplayController& c = controller();
    c.PickPassengersPanel.show();
    // One coin short. A refusal takes nothing and leaves the panel open, so the player can still
    // choose another way.
    Prefs::setInt("TotalCash", 499);
    ASSERT_TRUE(press("pickwithcoins"));
    EXPECT_EQ(cash(), 499);
    EXPECT_TRUE(shown(c.NocionsPanel));
    EXPECT_TRUE(shown(c.PickPassengersPanel));
    stepSeconds(1.1);
    EXPECT_FALSE(shown(c.NocionsPanel));
    EXPECT_FALSE(shown(c.SuccessPanel));
    EXPECT_TRUE(shown(c.PickPassengersPanel));

    // Exactly the price must be enough, and it leaves 0.
    Prefs::setInt("TotalCash", 500);
    ASSERT_TRUE(press("pickwithcoins"));
    EXPECT_EQ(cash(), 0);
    EXPECT_TRUE(shown(c.SuccessPanel));
    EXPECT_FALSE(shown(c.NocionsPanel));
}

TEST_F(RouteStopTest, AdPickUpWaitsBehindTheShortCoverAndChargesNothing) {
    arriveAtTheStop(1);
    GameplayController& c = controller();
    c.PickPassengersPanel.show();
    ASSERT_TRUE(press("pickwithad"));
    EXPECT_TRUE(shown(c.addloadingpannel2));
    stepSeconds(1.9);
    EXPECT_TRUE(shown(c.PickPassengersPanel));
    stepSeconds(0.2);
    EXPECT_FALSE(shown(c.addloadingpannel2));
    EXPECT_FALSE(shown(c.PickPassengersPanel));
    EXPECT_TRUE(shown(c.SuccessPanel));
    // The purse was empty from the start, so the success panel also shows that this way in never
    // asks for coins.
    EXPECT_EQ(cash(), 0);
}

TEST_F(RouteStopTest, DropOffStopsTheLoopTogglesTheEngineAndCompletesTenSecondsLater) {
    arriveAtTheStop(1);
    GameplayController& c = controller();
    auto vehicle = bus().get<kit::VehicleController>();
    // The door button toggles the engine. It has to be running beforehand for the press to switch
    // it off.
    ASSERT_TRUE(vehicle->engineRunning);
    c.addcount.show();
    c.dooropen.show();
    ASSERT_TRUE(press("dooropen"));
    EXPECT_FALSE(shown(c.dooropen));
    EXPECT_FALSE(shown(c.addcount));
    EXPECT_TRUE(shown(c.extraob[5]));
    EXPECT_TRUE(sound(route::kDestinationChime).isPlaying());
    // The seated passengers are child 0 of their holder whatever walks out, while the alighting
    // group goes by the level's number, here 1.
    EXPECT_FALSE(shown(bus().child(route::kSeatedHolder)->child(0)));
    EXPECT_TRUE(shown(bus().child(route::kAlightingGroups)->child(1)));
    EXPECT_TRUE(doors().getBool("open"));
    EXPECT_FALSE(vehicle->engineRunning);
    stepSeconds(9.9);
    EXPECT_FALSE(shown(c.addloadingpannel));
    stepSeconds(0.2);
    EXPECT_TRUE(shown(c.addloadingpannel)) << "complete runs by name 10 s after the doors open";
    EXPECT_FALSE(shown(c.extraob[5]));
    // Ten seconds to the completion call and four more for its cover: the panel and the 500 coins
    // arrive 14 s after the press.
    stepSeconds(4);
    EXPECT_TRUE(shown(c.completepanel));
    EXPECT_EQ(cash(), 500);
}

}  // namespace
