/*
 * Covers what follows the drive, namely victory, rating, reward, failure, restart and leaving, and
 * then the controls used on the way: weather, fog, horns, speeds, cruise and announcements. Tests
 * call the handlers on m() directly and read panels, texts, cash and engine settings afterwards.
 * The order for a finished level is complete(), four seconds of victory panel, then the rating on
 * odd levels or the reward on even ones, and rewardfun() to reach the complete panel. Volume, time
 * scale and memory are engine-wide, so many tests first set them to a value that the handler must
 * change.
 */
#include <gtest/gtest.h>

#include "kit/control_buttons.h"
#include "modes/offroad/offroad_fixture.h"
#include "platform/settings.h"

using namespace engine;
using testing_support::OffroadFixture;

namespace {

class OffroadResultsTest : public OffroadFixture {
  protected:
    // The level finished: the victory panel has given way to the next panel.
    void finish(int level) {
        // Nothing waits for the intro here: levels 0 to 6 are completed while still held, which is
        // enough for the panels.
        startLevel(level);
        m().complete();
        stepFor(4.05);
    }
};

// ---- Results ----

TEST_F(OffroadResultsTest, TheVictoryPanelShowsTheLevelTimeForFourSeconds) {
    startLevel(7);
    // The clock starts at 1 and has ticked 75 times, giving 76 s, shown as 01:16.
    stepUntil(75.05);  // the clock read 1 at the start
    m().complete();
    EXPECT_TRUE(shown(m().v_panel));
    EXPECT_EQ(m().timeTaken->text, "01:16");
    // 3.9 s and then 0.2 s more put the two readings on either side of the 4 s limit.
    stepFor(3.9);
    EXPECT_TRUE(shown(m().v_panel));
    stepFor(0.2);
    EXPECT_FALSE(shown(m().v_panel));
}

TEST_F(OffroadResultsTest, TheLevelTimeReadsMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    startLevel(7);
    // Minutes do not roll over into hours: 3725 s is 62 × 60 + 5 and reads 62:05.
    for (Case k :
         {Case{1, "00:01"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{3599, "59:59"}, Case{3725, "62:05"}}) {
        // Writing the clock directly avoids driving for an hour. No frame runs before complete()
        // reads it, so the value cannot tick on.
        m().myTime = k.seconds;
        m().complete();
        EXPECT_EQ(m().timeTaken->text, k.text);
    }
}

TEST_F(OffroadResultsTest, OddLevelsAskForARatingAndEvenLevelsGoStraightToTheReward) {
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        finish(level);
        EXPECT_EQ(shown(m().ratepanel), level % 2 == 1);
        EXPECT_EQ(shown(m().rewardpanel), level % 2 == 0);
    }
}

TEST_F(OffroadResultsTest, RatingLaterPaysRecordsTheLevelAndTheRewardPaysAgain) {
    finish(3);
    Gamemanageroffroad& c = m();
    // Muted and at double speed on purpose, so the later readings of 1 can only come from
    // rateuslater().
    engine.audio().setMasterVolume(0);
    engine::Time::setTimeScale(2);
    c.rateuslater();
    EXPECT_FALSE(shown(c.ratepanel));
    EXPECT_TRUE(shown(c.rewardpanel));
    EXPECT_EQ(cash(), 500);
    EXPECT_TRUE(levelRecorded(3));
    EXPECT_EQ(c.totalcoins->text, "500");
    EXPECT_EQ(c.rewardtotalcoins->text, "500");
    EXPECT_EQ(c.levelcoins->text, "500");
    EXPECT_EQ(c.rewardlevelcoins->text, "500");
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    c.rewardfun();
    // An odd level pays twice, 500 for passing the rating and 500 for the reward. The level's own
    // texts therefore show 1000, the sum of both.
    EXPECT_EQ(cash(), 1000);
    EXPECT_EQ(c.rewardlevelcoins->text, "1000");
    EXPECT_EQ(c.levelcoins->text, "1000");
    EXPECT_EQ(c.totalcoins->text, "1000") << "the complete panel shows the balance it paid into";
    EXPECT_FALSE(shown(c.rewardpanel));
    EXPECT_TRUE(shown(c.completepanel));
    EXPECT_EQ(c.autoplayOutcome(), kit::LevelOutcome::Complete);
}

TEST_F(OffroadResultsTest, RatingOpensTheStorePageAndPaysASecondLater) {
    platform::Settings settings;
    settings.links.store = "https://coachline.example/store";
    auto installed = platform::Settings::install(settings);
    // A balance other than zero separates the total from the level's pay: 40 + 500 = 540.
    engine::Prefs::setInt("TotalCash", 40);
    finish(1);
    m().rateus();
    EXPECT_TRUE(log.contains("Opening https://coachline.example/store"));
    EXPECT_TRUE(shown(m().ratepanel));
    // Payment is due one second after the tap, so 0.95 s must find nothing recorded and 1.05 s
    // must find it.
    stepFor(0.95);
    EXPECT_FALSE(levelRecorded(1));
    stepFor(0.1);
    EXPECT_TRUE(levelRecorded(1));
    EXPECT_FALSE(levelRecorded(0));
    EXPECT_EQ(cash(), 540);
    EXPECT_EQ(m().rewardtotalcoins->text, "540");
    EXPECT_TRUE(shown(m().rewardpanel));
}

TEST_F(OffroadResultsTest, EvenLevelsRecordTheLevelAndTheirPanelsShowTheFiveHundredPaid) {
    finish(4);
    m().rewardfun();
    EXPECT_EQ(cash(), 500);
    EXPECT_TRUE(levelRecorded(4));
    // With an empty purse and a single payment, level pay and balance are the same 500, so one
    // expected text fits all four.
    for (const auto& text : {m().rewardlevelcoins, m().levelcoins, m().rewardtotalcoins, m().totalcoins})
        EXPECT_EQ(text->text, "500") << text->object().name();
    EXPECT_TRUE(shown(m().completepanel));
}

// ---- Panels ----

TEST_F(OffroadResultsTest, FailStopsTheEngineAndShowsTheFailPanel) {
    startLevel(7);
    // Silence beforehand shows that fail() itself turns the volume back up.
    engine.audio().setMasterVolume(0);
    m().fail();
    EXPECT_TRUE(shown(m().fail_p));
    EXPECT_FALSE(vehicle().get<kit::VehicleController>()->engineRunning);
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_EQ(m().autoplayOutcome(), kit::LevelOutcome::Failed);
}

TEST_F(OffroadResultsTest, PausingMutesTheSoundButGameTimeKeepsRunning) {
    startLevel(7);
    m().Pause();
    EXPECT_TRUE(shown(m().pause_p));
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    const int before = m().myTime;
    // The extra 0.05 s carries the clock past its third tick without reaching a fourth.
    stepFor(3.05);
    EXPECT_EQ(m().myTime, before + 3);
    m().resume();
    EXPECT_FALSE(shown(m().pause_p));
    EXPECT_FLOAT_EQ(volume(), 1);
}

TEST_F(OffroadResultsTest, RestartReloadsTheLevelSixSecondsAfterTheCover) {
    startLevel(7);
    stepFor(10);
    m().restart();
    EXPECT_TRUE(shown(m().addloadingpannel));
    stepFor(5.9);
    // The old scene is still counting at 5.9 s, which proves that the reload has not come early.
    EXPECT_GT(m().myTime, 10);
    stepFor(0.2);
    // Two frames give the new scene time to load and start. Its clock may have ticked by then,
    // hence at most 2 and not exactly 1.
    stepFrames(2);
    EXPECT_LE(m().myTime, 2) << "a fresh scene";
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 7);
    EXPECT_EQ(engine.scenes().active().name(), scenes::kGameplayOffroadMode);
}

TEST_F(OffroadResultsTest, NextGoesToTheFollowingLevelAndTheLastLevelToTheModeScreen) {
    startLevel(4);
    m().next();
    EXPECT_TRUE(shown(m().addloadingpannel));
    stepFor(5.9);
    // The level number must not move while the cover is up; it changes together with the load at 6
    // s.
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 4);
    stepFor(0.2);
    stepFrames(2);
    EXPECT_EQ(LevelSelectionoffroad::LevelNo, 5);
    EXPECT_TRUE(shown(m().levels[5]));

    // 9 is the last level and 12 lies beyond the list. Both leave for the mode screen within two
    // frames, with no six-second cover, and keep their number.
    for (int last : {9, 12}) {
        SCOPED_TRACE(last);
        startLevel(last);
        m().next();
        stepFrames(2);
        EXPECT_EQ(engine.scenes().active().name(), scenes::kMode);
        EXPECT_EQ(LevelSelectionoffroad::LevelNo, last);
    }
}

TEST_F(OffroadResultsTest, HomeLeavesTheTimeScaleAtZeroForTheMenu) {
    startLevel(7);
    m().home();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(volume(), 1);
    // Counted in frames, because game time stands still at scale 0.
    stepFrames(2);
    EXPECT_EQ(engine.scenes().active().name(), "MainMenu");
}

TEST_F(OffroadResultsTest, GamerestartPutsTheVehicleBackAndReleasesItHalfASecondLater) {
    startLevel(7);
    vehicle().transform().setPosition({5, 0, 40});
    m().Gamerestart();
    // A kinematic body is not moved by forces, so the vehicle stays on its start pose until the
    // release at 0.5 s.
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(body().interpolate);
    Vec3 start = m().startpos[7]->transform().position();
    EXPECT_LT(Vec3::distance(vehicle().transform().position(), start), 0.01f);
    stepFor(0.45);
    EXPECT_TRUE(body().isKinematic);
    stepFor(0.1);
    EXPECT_FALSE(body().isKinematic);
    EXPECT_TRUE(body().interpolate);
}

// ---- Weather ----

TEST_F(OffroadResultsTest, WeatherButtonsBringTheirLightAndEffectsOnlyAbove4096MB) {
    const Color white{1, 1, 1, 1};
    auto grey = [](int v) { return Color{v / 255.0f, v / 255.0f, v / 255.0f, 1}; };
    // 4097 and 4096 lie on either side of the limit but in the same graphics band, so differences
    // between the passes come from the weather buttons alone.
    for (int memory : {4097, 4096}) {
        SCOPED_TRACE(memory);
        const bool rich = memory > 4096;
        engine.device().overrideMemoryMB(memory);
        startLevel(7);
        Gamemanageroffroad& c = m();
        Ref<GameObject> rain = c.skyboxobjects[offroad::kRainEffect];
        Ref<GameObject> snow = c.skyboxobjects[offroad::kSnowEffect];

        c.badalsky();
        EXPECT_EQ(engine.render().skybox, c.skyboxesmat[2]);
        EXPECT_FALSE(shown(c.directionlight));
        EXPECT_EQ(shown(rain), rich);
        EXPECT_EQ(playing(offroad::kRainLoop), rich);
        EXPECT_EQ(engine.render().ambientLight, rich ? grey(191) : white);

        // Called straight after the rain, to show that one weather clears the effect of the other.
        c.snowsky();
        EXPECT_EQ(engine.render().skybox, c.skyboxesmat[2]);
        EXPECT_EQ(shown(snow), rich);
        EXPECT_FALSE(shown(rain));

        c.Eveningsky();
        EXPECT_EQ(engine.render().skybox, c.skyboxesmat[1]);
        EXPECT_EQ(playing(offroad::kRainLoop), false);
        if (rich) {
            EXPECT_EQ(engine.render().ambientLight, (Color{251 / 255.0f, 209 / 255.0f, 177 / 255.0f, 1}));
        }

        // Rain is switched on again so that daysky() has an effect and a loop to remove.
        c.badalsky();
        c.daysky();
        EXPECT_EQ(engine.render().skybox, c.skyboxesmat[0]);
        EXPECT_EQ(shown(c.directionlight), rich);
        // The button's grey is 160, not the 159 that a level start gives above 5000 MB.
        EXPECT_EQ(engine.render().ambientLight, rich ? grey(160) : white);
        EXPECT_FALSE(shown(rain));
        EXPECT_FALSE(shown(snow));
        EXPECT_FALSE(playing(offroad::kRainLoop));
    }
}

TEST_F(OffroadResultsTest, FogComesOnOnlyAbove3000MB) {
    engine.device().overrideMemoryMB(3000);
    startLevel(7);
    m().fogon();
    EXPECT_FALSE(engine.render().fog);
    engine.device().overrideMemoryMB(3001);
    // No reload is needed: fogon() looks at the memory on each call, unlike the weather chosen at
    // a level's start.
    m().fogon();
    EXPECT_TRUE(engine.render().fog);
    m().fogoff();
    EXPECT_FALSE(engine.render().fog);
}

// ---- Driving aids ----

TEST_F(OffroadResultsTest, HornsTopSpeedsAndThePedalsDrag) {
    startLevel(7);
    Gamemanageroffroad& c = m();
    c.horn();
    EXPECT_TRUE(playing(offroad::kHorn));
    c.horn2();
    EXPECT_TRUE(playing(offroad::kHorn2));
    auto controller = vehicle().get<kit::VehicleController>();
    c.speed1x();
    EXPECT_FLOAT_EQ(controller->maxSpeed, 70);
    c.speed2x();
    EXPECT_FLOAT_EQ(controller->maxSpeed, 80);
    c.speed3x();
    EXPECT_FLOAT_EQ(controller->maxSpeed, 90);
    // The two calls swap the body's drag, 0.4 to slow a rolling vehicle and 0.01 to let it run.
    c.racechoro();
    EXPECT_FLOAT_EQ(body().drag, 0.4f);
    c.racedabao();
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    c.soundoff();
    EXPECT_FLOAT_EQ(volume(), 0);
    c.soundon();
    EXPECT_FLOAT_EQ(volume(), 1);
}

TEST_F(OffroadResultsTest, CruiseHoldsThePedalUntilReleased) {
    startLevel(7);
    Gamemanageroffroad& c = m();
    // Puts the drag at 0.4 first, so that the 0.01 read next is the work of Cruze().
    c.racechoro();
    c.Cruze();
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    EXPECT_TRUE(c.racebtn->getInChildren<kit::AcceleratorButton>(true)->pressed);
    EXPECT_FALSE(c.cruizebtn->get<Button>()->interactable);
    c.Cruzeoff();
    EXPECT_FALSE(c.racebtn->getInChildren<kit::AcceleratorButton>(true)->pressed);
    EXPECT_TRUE(c.cruizebtn->get<Button>()->interactable);
}

TEST_F(OffroadResultsTest, AnAnnouncementLightsItsButtonAndSilencesTheOthers) {
    startLevel(7);
    Gamemanageroffroad& c = m();
    c.elan2();
    c.elan5();
    // Buttons and sounds run in parallel from 0, so elan5 is k = 4, and the earlier elan2 must
    // have gone dark and silent.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(shown(c.elanbuttons[k]->child(0)), k == 4) << k;
        EXPECT_EQ(playing(offroad::kFirstAnnouncement + k), k == 4) << k;
    }
}

}  // namespace
