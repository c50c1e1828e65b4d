/*
 * Drives the main menu and the intro scene in a running engine, by pressing laid-out controls or
 * calling menu operations by name, and reads the outcome from the store, the panels, the log and
 * the active scene. Waits are pinned from both sides: a test steps to just before a delay ends,
 * checks that nothing has happened, then steps just past it. State that a screen reads as it
 * starts is set before the screen is opened.
 */
#include "menus/main_menu.h"

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "kit/driving_controls.h"
#include "menus/main_anim.h"
#include "menus/menus_fixture.h"
#include "platform/settings.h"
#include "shell/scene_names.h"

using namespace engine;
using testing_support::MenusFixture;

namespace {

class MainMenuTest : public MenusFixture {
  protected:
    // The scene's first frame has already run when the lookup happens, so the menu has been
    // through its start. A failed ASSERT here ends only this helper, not the test that called it.
    void openMenu() {
        open(scenes::kMainMenu);
        menu = SceneManager::findObjectOfType<MainMenu>();
        ASSERT_TRUE(menu);
    }
    // Belongs to the scene opened last; each openMenu call looks it up again.
    Ref<MainMenu> menu;
};

TEST_F(MainMenuTest, SevenCounterStepsPayFiftyToThreeHundredFiftyAndStartAgain) {
    openMenu();
    const int pays[] = {50, 100, 150, 200, 250, 300, 350};
    int total = 0;
    // Step n pays 50 * (n + 1), so a round adds 50 + 100 + ... + 350 = 1400. The saved counter
    // runs 1 to 6 and the seventh claim wraps it, (6 + 1) % 7 = 0.
    for (int step = 0; step < 7; ++step) {
        SCOPED_TRACE(step);
        menu->Dailyreward();
        total += pays[step];
        EXPECT_EQ(balance(), total);
        EXPECT_EQ(Prefs::getInt("count"), (step + 1) % 7);
    }
    EXPECT_EQ(total, 1400);
    // The counter is back at 0, so the eighth claim pays the first step again: 1400 + 50 = 1450.
    menu->Dailyreward();
    EXPECT_EQ(balance(), 1450) << "a new round starts at 50";
}

TEST_F(MainMenuTest, ACounterSavedBehindTheMenusBackPaysNothingPastTheFirstStep) {
    openMenu();
    menu->Dailyreward();  // 50, count 1
    // Only the store changes; the menu's own copy stays at 1. Past the first step the two must
    // agree, so with 1 against 4 the claim pays nothing and moves neither of them.
    Prefs::setInt("count", 4);
    menu->Dailyreward();
    EXPECT_EQ(balance(), 50);
    EXPECT_EQ(menu->count, 1);
    EXPECT_EQ(Prefs::getInt("count"), 4);

    // The first step pays whatever is saved; a copy outside 0 … 6 pays nothing.
    menu->count = 0;
    // The copy says 0 while the store was left at 4, and the 50 is still paid: 50 + 50 = 100.
    menu->Dailyreward();
    EXPECT_EQ(balance(), 100);
    menu->count = 9;
    menu->Dailyreward();
    EXPECT_EQ(balance(), 100);
}

TEST_F(MainMenuTest, StartShowsNameAndCounterThenPlaysThroughTheLoadingCover) {
    Prefs::setString("name", "Ana");
    Prefs::setInt("count", 3);
    // A slowed clock from before the menu opens, so that the check for 1 below proves that the
    // menu's start resets it.
    Time::setTimeScale(0.5f);
    openMenu();
    EXPECT_EQ(textOf("loadname"), "Ana");
    EXPECT_EQ(menu->count, 3);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(engine.render().sleepTimeout, RenderSettings::kNeverSleep);
    EXPECT_TRUE(shown("loadingpanel"));
    // 3.9 s and then 4.1 s after the start bracket the four seconds of the loading cover. The
    // first sound begins as the cover goes, the second within the two seconds after that.
    stepSeconds(3.9);
    EXPECT_TRUE(shown("loadingpanel"));
    stepSeconds(0.2);
    EXPECT_FALSE(shown("loadingpanel"));
    EXPECT_TRUE(playing("playsound"));
    EXPECT_FALSE(playing("gamesound"));
    stepSeconds(2);
    EXPECT_TRUE(playing("gamesound"));
    // Written long after the start, so the label can only show 1234 if the menu goes on reading
    // the store while it runs.
    Prefs::setInt("TotalCash", 1234);
    stepFrames(2);
    EXPECT_EQ(textOf("totalCoins"), "1234");
}

TEST_F(MainMenuTest, TheSavedPictureNameShowsOnlyItsPicture) {
    openMenu();
    stepFrames(1);
    EXPECT_TRUE(shown("profilepics0")) << "as laid out";
    // Saved names count from 1 and the picture objects from 0, so image10 belongs to profilepics9.
    Prefs::setString("pic", "image10");
    stepFrames(1);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(shown("profilepics" + std::to_string(k)), k == 9) << k;
    // Names just past either end of the range, or with another capital, match no picture, and the
    // one chosen before stays up.
    for (const char* other : {"image11", "image0", "Image3", ""}) {
        Prefs::setString("pic", other);
        stepFrames(1);
        EXPECT_TRUE(shown("profilepics9")) << "\"" << other << "\" changes nothing";
    }
}

TEST_F(MainMenuTest, ControlAndSoundChoicesActAtOnceAndAreWritten) {
    openMenu();
    struct Case {
        const char* operation;
        kit::ControlMode mode;
        int saved;
    };
    // The wheel and tilt both save 0, so the live control mode is what tells them apart. Reading
    // with a default of -1 keeps a key that was never written from passing as a saved 0.
    for (const Case& c : {Case{"setcontrolsStearing", kit::ControlMode::SteeringWheel, 0},
                          Case{"setcontrolsTilt", kit::ControlMode::Tilt, 0},
                          Case{"setcontrolsarrow", kit::ControlMode::TouchButtons, 1}}) {
        ASSERT_TRUE(call("MainMenu", c.operation));
        EXPECT_EQ(kit::DrivingControls::controlMode(), c.mode) << c.operation;
        EXPECT_EQ(Prefs::getInt("Control", -1), c.saved) << c.operation;
    }
    // The operation is called by name only if the button could not be pressed.
    ASSERT_TRUE(press("SoundOffButton") || call("MainMenu", "SoundOff"));
    EXPECT_EQ(masterVolume(), 0);
    EXPECT_EQ(Prefs::getInt("Sound", -1), 0);
    ASSERT_TRUE(call("MainMenu", "SoundOn"));
    EXPECT_EQ(masterVolume(), 1);
    EXPECT_EQ(Prefs::getInt("Sound", -1), 1);
}

TEST_F(MainMenuTest, PanelsOpenAndCloseAndQuitEndsTheGame) {
    openMenu();
    stepSeconds(4.1);
    EXPECT_TRUE(press("SettingsButton"));
    EXPECT_TRUE(shown("seting_panel"));
    EXPECT_TRUE(press("SettingsClose"));
    EXPECT_FALSE(shown("seting_panel"));
    // The refusal is played first, so the quit flag is seen to stay clear after No and to be set
    // only by Yes.
    EXPECT_TRUE(press("ExitButton"));
    EXPECT_TRUE(shown("exitpanel"));
    EXPECT_TRUE(press("ExitNo"));
    EXPECT_FALSE(shown("exitpanel"));
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_TRUE(press("ExitButton"));
    EXPECT_TRUE(press("ExitYes"));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainMenuTest, ConfirmingTheProfileShowsTheTextPanelTwoSecondsLaterForTwoSeconds) {
    openMenu();
    stepSeconds(4.1);
    // The profile flag is written at the press. The checks then fall 1.9, 2.1, 3.9 and 4.1 s after
    // it, around the panel's opening at 2 s and its closing at 4 s.
    EXPECT_TRUE(press("ConfirmProfile"));
    EXPECT_EQ(Prefs::getInt("profile"), 1);
    stepSeconds(1.9);
    EXPECT_FALSE(shown("textpanel"));
    stepSeconds(0.2);
    EXPECT_TRUE(shown("textpanel"));
    stepSeconds(1.8);
    EXPECT_TRUE(shown("textpanel"));
    stepSeconds(0.2);
    EXPECT_FALSE(shown("textpanel")) << "\"Profile saved!\" goes by itself";
}

TEST_F(MainMenuTest, OfflineDoubleCoinsShowsTheNoticeForASecondAndAHalf) {
    openMenu();
    stepSeconds(4.1);
    // The fixture starts every test on a local network, so this first press is the online case;
    // the override below turns the same control into the offline one.
    EXPECT_TRUE(press("DoubleCoinsButton"));
    EXPECT_FALSE(shown("netpanel")) << "online, the control does nothing";
    engine.device().overrideReachability(Reachability::NotReachable);
    EXPECT_TRUE(press("DoubleCoinsButton"));
    EXPECT_TRUE(shown("netpanel"));
    stepSeconds(1.4);
    EXPECT_TRUE(shown("netpanel"));
    stepSeconds(0.2);
    EXPECT_FALSE(shown("netpanel"));
    EXPECT_EQ(balance(), 0);
}

TEST_F(MainMenuTest, TheGiftPaysOneHundredAtOnceAndShowsTheRewardPanelHalfASecondLater) {
    openMenu();
    stepSeconds(4.1);
    EXPECT_TRUE(press("Gift100CoinsButton"));
    // The coins do not wait for the panel. The balance is read again once the panel is up, to show
    // that its opening does not pay a second time.
    EXPECT_EQ(balance(), 100);
    stepSeconds(0.45);
    EXPECT_FALSE(shown("rewardpanel"));
    stepSeconds(0.1);
    EXPECT_TRUE(shown("rewardpanel"));
    EXPECT_EQ(balance(), 100);
    stepSeconds(2);
    EXPECT_FALSE(shown("rewardpanel"));
}

TEST_F(MainMenuTest, LinksOpenTheSettingsPages) {
    platform::Settings settings;
    settings.links = {"https://example.test/privacy", "https://example.test/store",
                      "https://example.test/maker", "https://example.test/other",
                      "https://example.test/share"};
    auto installed = platform::Settings::install(settings);
    openMenu();
    // The second member is a reference into the settings above, which therefore have to outlive
    // this table.
    const std::pair<const char*, const std::string&> cases[] = {
        {"rateus", settings.links.store},
        {"more", settings.links.developerPage},
        {"privacy", settings.links.privacyPolicy},
        {"constructionadd", settings.links.otherGame}};
    for (const auto& [operation, page] : cases) {
        // Two of the operations in this test open the same page, so the log is emptied before each
        // one to count only its own line.
        log.clear();
        ASSERT_TRUE(call("MainMenu", operation));
        EXPECT_EQ(log.count("Opening " + page), 1) << operation;
    }
    log.clear();
    // This control leads to the same page as constructionadd, but a second later: nothing at 0.9
    // s, one opening by 1.1 s.
    ASSERT_TRUE(call("MainMenu", "Addbtn"));
    stepSeconds(0.9);
    EXPECT_EQ(log.count("Opening " + settings.links.otherGame), 0);
    stepSeconds(0.2);
    EXPECT_EQ(log.count("Opening " + settings.links.otherGame), 1);
}

TEST_F(MainMenuTest, MenuButtonsLeadWhereTheyShould) {
    const std::pair<const char*, std::string_view> cases[] = {{"PlayButton", scenes::kGarage},
                                                              {"GarageButton", scenes::kGarage},
                                                              {"ProfileButton", scenes::kProfile},
                                                              {"DailyRewardButton", scenes::kDailyReward}};
    // A press leaves the menu, so each row opens it afresh and waits out the cover again.
    for (const auto& [control, scene] : cases) {
        openMenu();
        stepSeconds(4.1);
        ASSERT_TRUE(press(control)) << control;
        EXPECT_EQ(sceneName(), scene) << control;
    }
}

class IntroTest : public MenusFixture {};

TEST_F(IntroTest, OffersTheSkipAfterFiveSecondsAndMovesOnByItselfAfterFifty) {
    open(scenes::kIntroScene);
    stepSeconds(4.9);
    EXPECT_FALSE(shown("skipbtn"));
    stepSeconds(0.2);
    EXPECT_TRUE(shown("skipbtn"));
    // 4.9 + 0.2 + 44.8 = 49.9 s since the scene opened, just short of the fifty; the next step
    // crosses it.
    stepSeconds(44.8);
    EXPECT_EQ(sceneName(), scenes::kIntroScene);
    stepSeconds(0.2);
    EXPECT_EQ(sceneName(), scenes::kDailyReward);
}

TEST_F(IntroTest, SkippingSilencesTheGameAndMovesOnFiveSecondsLater) {
    open(scenes::kIntroScene);
    // The skip button appears at five seconds, so this is about the earliest press. The move then
    // comes five seconds after the press, far ahead of the fifty-second one.
    stepSeconds(5.1);
    ASSERT_TRUE(press("skipbtn"));
    EXPECT_EQ(masterVolume(), 0);
    EXPECT_TRUE(shown("loadingads"));
    stepSeconds(4.9);
    EXPECT_EQ(sceneName(), scenes::kIntroScene);
    stepSeconds(0.2);
    EXPECT_EQ(sceneName(), scenes::kDailyReward);
    // The new scene's components start in its first frame, and the volume comes back only then.
    stepFrames(1);
    EXPECT_EQ(masterVolume(), 1) << "the daily reward sets it again";
}

TEST_F(IntroTest, ABigMemoryGetsTheBrighterAmbientGrey) {
    // Set before the scene opens, since the grey is checked right after its first frame; the
    // fixture's usual value is 4096.
    engine.device().overrideMemoryMB(6000);
    open(scenes::kIntroScene);
    EXPECT_FLOAT_EQ(engine.render().ambientLight.r, 173.0f / 255.0f);
    EXPECT_EQ(engine.render().qualityLevel, 0);
}

}  // namespace
