/*
 * Drives the main menu: an opening sequence with an ad and sounds, then handlers that the layout
 * binds to its controls by name. Most handlers do one thing, such as loading a scene, toggling a
 * panel or opening a link from the platform settings. Choices and the reward counter live in the
 * saved preferences, while the coin total and profile picture are read afresh as the menu runs.
 * Anything that takes time runs as a routine, so a handler returns at once.
 */
#include "menus/main_menu.h"

#include "ads/callads.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "kit/driving_controls.h"
#include "menus/coin_rewards.h"
#include "menus/no_connection.h"
#include "menus/screen_setup.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "presentation/native_share_manager.h"
#include "services/in_app_review.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

void MainMenu::start() {
    loadname->text = engine::Prefs::getString(keys::kName, keys::kNameDefault);
    menus::keepScreenAwake();
    // This copy is what Dailyreward() later compares with the saved counter.
    count = engine::Prefs::getInt(keys::kCount, keys::kCountDefault);
    loadingpanel.show();
    startRoutine(openingSequence());
    callads::Placements().show_top_banner();
}

// Counted from the start, the ad placement comes at 2 s, the panel goes and the first sound plays
// at 4 s, and gamesound starts at 6 s. The panel stays up around the ad call.
engine::Routine MainMenu::openingSequence() {
    co_await engine::wait(2);
    callads::Placements().mainmenu_inter();
    co_await engine::wait(2);
    loadingpanel.hide();
    playsound->play();
    co_await engine::wait(2);
    gamesound->play();
}

// Reading the balance on each fixed step means claim() and Dailyreward() need not touch the label
// after paying.
void MainMenu::fixedUpdate() {
    totalCoins->text = std::to_string(coins::balance());
}

// Picture numbers count from 1 and list entries from 0, so saved picture 3 shows entry 2 and hides
// the rest. A saved value that matches no number leaves the pictures as they are.
void MainMenu::update() {
    const std::string pic = engine::Prefs::getString(keys::kPic, keys::kPicDefault);
    for (int number = 1; number <= kProfilePictures; ++number) {
        if (pic != keys::picValue(number)) continue;
        for (int i = 0; i < profilepics.size(); ++i) profilepics[i].setActive(i == number - 1);
        return;
    }
}

// Play leads to the garage, just as Garadge() does, so a vehicle screen comes before any driving.
void MainMenu::play() {
    menus::loadScene(scenes::kGarage);
}
void MainMenu::Garadge() {
    menus::loadScene(scenes::kGarage);
}
void MainMenu::loadprofile() {
    menus::loadScene(scenes::kProfile);
}
void MainMenu::loaddailyreward() {
    menus::loadScene(scenes::kDailyReward);
}
void MainMenu::seting() {
    seting_panel.show();
}
void MainMenu::setingclose() {
    seting_panel.hide();
}
void MainMenu::exitpanelopen() {
    exitpanel.show();
}
void MainMenu::exitpanelclose() {
    exitpanel.hide();
}
void MainMenu::quit() {
    engine::Engine::current().quit();
}

// The choice is recorded twice: the driving controls get the exact mode, while the saved key holds
// 1 for touch buttons and 0 for the wheel or tilt.
void MainMenu::setcontrolsarrow() {
    kit::DrivingControls::setControlMode(kit::ControlMode::TouchButtons);
    engine::Prefs::setInt(keys::kControl, 1);
}
void MainMenu::setcontrolsStearing() {
    kit::DrivingControls::setControlMode(kit::ControlMode::SteeringWheel);
    engine::Prefs::setInt(keys::kControl, 0);
}
void MainMenu::setcontrolsTilt() {
    kit::DrivingControls::setControlMode(kit::ControlMode::Tilt);
    engine::Prefs::setInt(keys::kControl, 0);
}

// The volume changes at once and the key keeps the choice, 1 for on and 0 for off.
void MainMenu::SoundOn() {
    menus::setMasterVolume(1);
    engine::Prefs::setInt(keys::kSound, 1);
}
void MainMenu::SoundOff() {
    menus::setMasterVolume(0);
    engine::Prefs::setInt(keys::kSound, 0);
}

// The flag is saved before the routine starts, so the profile counts as confirmed even if the menu
// is left before the message appears.
void MainMenu::profileok() {
    keys::setFlag(keys::kProfile);
    playsound->play();
    startRoutine(confirmProfile());
}

engine::Routine MainMenu::confirmProfile() {
    co_await engine::wait(2);
    textpanel.show();
    gamesound->play();
    // The confirmation is a message, not a panel to close: it goes by itself.
    co_await engine::wait(kProfileSavedSeconds);
    textpanel.hide();
}

void MainMenu::Dailyreward() {
    // Step s pays 50 × (s + 1). Past the first step the saved counter must
    // agree with the menu's copy, so a counter changed behind the menu's back pays nothing.
    if (count == 0) {
        coins::credit(50);
        count = 1;
        engine::Prefs::setInt(keys::kCount, count);
    } else if (count >= 1 && count < kCounterSteps) {
        if (engine::Prefs::getInt(keys::kCount, keys::kCountDefault) != count) return;
        // Pays by the step before it advances: a count of 1 pays 100.
        coins::credit(50 * (count + 1));
        // The remainder takes the last step back to 0, so the next claim pays 50 again. A count
        // outside the steps matches neither branch and pays nothing.
        count = (count + 1) % kCounterSteps;
        engine::Prefs::setInt(keys::kCount, count);
    }
}

// Only the offline case is handled here, with the notice. Coins are paid through claim().
void MainMenu::coinsdouble() {
    if (!engine::Engine::current().device().online()) startRoutine(menus::showNoConnectionNotice(netpanel));
}

// The grant comes before the panel routine, so the payment does not wait for the panel to finish.
void MainMenu::claim() {
    menus::grantRewardedCoins();
    startRoutine(menus::showRewardPanel(rewardpanel));
}

void MainMenu::notclaim() {
    startRoutine(menus::showNoConnectionNotice(netpanel));
}

// Hands its own widgets to the shared payout routine, which needs them because it runs outside
// this class.
void MainMenu::freecoins(int coins) {
    startRoutine(menus::payFreeCoins({rewardcoins, golads, rewardpanel, totalCoins}, coins));
}

void MainMenu::rateus() {
    // The addresses come from the platform settings, so a changed link needs no edit in these
    // handlers.
    platform::UrlOpener::open(platform::Settings::current().links.store);
}
void MainMenu::more() {
    platform::UrlOpener::open(platform::Settings::current().links.developerPage);
}
void MainMenu::share() {
    // The manager belongs to another scene, so it can be absent; the press then logs a warning and
    // does nothing. review() follows the same pattern.
    if (!NativeShareManager::instance) {
        engine::Log::warning(
            "MainMenu.share: no NativeShareManager is running (it starts with the start-up scene)");
        return;
    }
    NativeShareManager::instance->ShareGame();
}
void MainMenu::review() {
    if (!InAppReview::Instance) {
        engine::Log::warning(
            "MainMenu.review: no InAppReview is running (it starts with the start-up scene)");
        return;
    }
    InAppReview::Instance->OpenReviewDialog();
}
void MainMenu::privacy() {
    platform::UrlOpener::open(platform::Settings::current().links.privacyPolicy);
}
void MainMenu::constructionadd() {
    platform::UrlOpener::open(platform::Settings::current().links.otherGame);
}
// Opens the same link as constructionadd(), but 1 s after the press.
void MainMenu::Addbtn() {
    startRoutine(openOtherGameAfterAWait());
}

engine::Routine MainMenu::openOtherGameAfterAWait() {
    co_await engine::wait(1);
    constructionadd();
}

// Ties each field and handler to the name the layout uses for it. The operation names are plain
// strings, so renaming a method does not rename its binding, and a new handler needs its own line
// here.
void MainMenu::describe(engine::Layout<MainMenu>& l) {
    using C = MainMenu;
    l.field(COACHLINE_FIELD(C, totalCoins));
    l.field(COACHLINE_FIELD(C, loadname));
    // update() can select any entry up to kProfilePictures - 1, so a shorter list would leave some
    // saved pictures with nothing to show.
    l.field(COACHLINE_FIELD(C, profilepics)).atLeast(kProfilePictures);
    l.field(COACHLINE_FIELD(C, seting_panel));
    l.field(COACHLINE_FIELD(C, exitpanel));
    l.field(COACHLINE_FIELD(C, textpanel));
    l.field(COACHLINE_FIELD(C, rewardpanel));
    l.field(COACHLINE_FIELD(C, rewardcoins));
    l.field(COACHLINE_FIELD(C, golads));
    l.field(COACHLINE_FIELD(C, netpanel));
    l.field(COACHLINE_FIELD(C, loadingpanel));
    l.field(COACHLINE_FIELD(C, playsound));
    l.field(COACHLINE_FIELD(C, gamesound));
    l.op("play", &C::play);
    l.op("Garadge", &C::Garadge);
    l.op("loadprofile", &C::loadprofile);
    l.op("loaddailyreward", &C::loaddailyreward);
    l.op("seting", &C::seting);
    l.op("setingclose", &C::setingclose);
    l.op("exitpanelopen", &C::exitpanelopen);
    l.op("exitpanelclose", &C::exitpanelclose);
    l.op("quit", &C::quit);
    l.op("setcontrolsarrow", &C::setcontrolsarrow);
    l.op("setcontrolsStearing", &C::setcontrolsStearing);
    l.op("setcontrolsTilt", &C::setcontrolsTilt);
    l.op("SoundOn", &C::SoundOn);
    l.op("SoundOff", &C::SoundOff);
    l.op("profileok", &C::profileok);
    l.op("Dailyreward", &C::Dailyreward);
    l.op("coinsdouble", &C::coinsdouble);
    l.op("claim", &C::claim);
    l.op("notclaim", &C::notclaim);
    l.op("freecoins", &C::freecoins);
    l.op("rateus", &C::rateus);
    l.op("more", &C::more);
    l.op("share", &C::share);
    l.op("review", &C::review);
    l.op("privacy", &C::privacy);
    l.op("constructionadd", &C::constructionadd);
    l.op("Addbtn", &C::Addbtn);
}
