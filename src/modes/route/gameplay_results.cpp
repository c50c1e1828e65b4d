// How a route level ends and how the player leaves it. Nearly every path
// shows a loading cover, waits 2 s, asks for its interstitial, waits 2 s
// more and then shows its panel or loads a scene; none waits for the ad.
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "menus/selection.h"
#include "modes/common/level_panels.h"
#include "modes/route/gameplay_controller.h"
#include "modes/route/route_ads.h"
#include "modes/route/route_bus.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

using engine::Engine;
using modes::setText;
using modes::setVolume;

namespace {

constexpr int kCompletionCoins = 500;
constexpr int kBonusCoins = 200;
constexpr float kCoverWait = 2;
constexpr float kAfterPlacement = 2;
// Added to the cover wait: these paths load 2 + 4 = 6 seconds after the cover appears, against 2 +
// 2 = 4 on the paths that ask for an ad.
constexpr float kDelayedLoadWait = 4;

float savedVolume() {
    return keys::volumeSetting();
}

// LevelNo is static and outlives the scene, so the reload brings up whichever level it holds: a
// restart leaves it alone, nextRoutine raises it first.
void reloadLevel() {
    Engine::current().scenes().reload();
}

void loadScene(std::string_view name) {
    Engine::current().scenes().load(name);
}

}  // namespace

// ---- Completion and failure ----

void GameplayController::complete() {
    // Must stay ahead of startRoutine below, or it would end the completion routine as well.
    // Routines of other components, such as the bus's zone events, are not stopped by it.
    stopAllRoutines();  // ends the in-level interstitial loop
    addcount.hide();
    engine::Time::setTimeScale(1);
    extraob[5].hide();
    addloadingpannel.show();
    startRoutine(completeRoutine());
}

// Coins and the completed flag are saved only after both waits, together with the panel; a player
// who quits under the cover gets neither.
engine::Routine GameplayController::completeRoutine() {
    co_await engine::wait(kCoverWait);
    route::ads::level_complete_inter();
    co_await engine::wait(kAfterPlacement);
    addloadingpannel.hide();
    completepanel.show();
    coins::credit(kCompletionCoins);
    // Read after the credit so that the total includes it: a balance of 1200 shows as 1700, with
    // 500 as the level's share.
    setText(totalcoins, std::to_string(coins::balance()));
    engine::Prefs::setInt(keys::levelOffroad(level()), keys::kFlagSet);
    setText(levelcoins, std::to_string(kCompletionCoins));
}

// Sound goes off at once, while the panel waits about four seconds behind the cover. Failing
// neither pays nor takes coins, so the balance shown is the one the player already had.
void GameplayController::fail() {
    setVolume(0);
    engine::Time::setTimeScale(1);
    addloadingpannel.show();
    startRoutine(failRoutine());
}

engine::Routine GameplayController::failRoutine() {
    co_await engine::wait(kCoverWait);
    route::ads::level_fail_inter();
    co_await engine::wait(kAfterPlacement);
    addloadingpannel.hide();
    fail_p.show();
    setText(failtotalcoins, std::to_string(coins::balance()));
}

// ---- Pause and resume ----

// Game time keeps running behind the panel; the bus is braked hard, not frozen.
void GameplayController::Pause() {
    engine::Time::setTimeScale(1);
    setVolume(0);
    // Drag 50 against the 0.01 of driving holds the bus while time runs on; resumeRoutine puts the
    // driving value back.
    setBusDrag(route::kPauseDrag);
    pause_p.show();
}

// Leaves the same state as Pause(), but shows the panel only after a two-second cover. The bus is
// braked and the sound cut before the wait, so nothing moves on behind the cover. No placement is
// requested here.
engine::Routine GameplayController::pauseAdCoRoutine() {
    pause_Ad_Panel.hide();
    engine::Time::setTimeScale(1);
    setVolume(0);
    setBusDrag(route::kPauseDrag);
    addloadingpannel2.show();
    co_await engine::wait(kCoverWait);
    addloadingpannel2.hide();
    pause_p.show();
}

void GameplayController::resume() {
    engine::Time::setTimeScale(1);
    addloadingpannel.show();
    startRoutine(resumeRoutine());
}

// The bus stays braked and silent for the full four seconds; drag and volume come back only once
// the cover and the pause panel are gone, so the player never drives blind.
engine::Routine GameplayController::resumeRoutine() {
    co_await engine::wait(kCoverWait);
    route::ads::level_pause_inter();
    co_await engine::wait(kAfterPlacement);
    addloadingpannel.hide();
    pause_p.hide();
    setBusDrag(route::kDrivingDrag);
    setVolume(savedVolume());
}

// ---- Restart, next level and home ----

void GameplayController::restart() {
    addloadingpannel.show();
    startRoutine(restartRoutine());
}

// The cover is not hidden again, because the reload replaces the scene that holds it.
engine::Routine GameplayController::restartRoutine() {
    co_await engine::wait(kCoverWait);
    route::ads::level_restart_inter();
    co_await engine::wait(kAfterPlacement);
    reloadLevel();
}

// Restart without an ad request of its own, started by name through CoRoutinePlayer; it reloads
// after six seconds.
engine::Routine GameplayController::delayRestart() {
    addloadingpannel.show();
    co_await engine::wait(kCoverWait);
    co_await engine::wait(kDelayedLoadWait);
    reloadLevel();
}

void GameplayController::next() {
    // The last level has no successor and goes to the menu at once, without cover or ad. With six
    // entries in levels, index 5 leaves here and index 4 goes on.
    if (level() >= levels.size() - 1) {
        loadScene(scenes::kMainmenu);
        return;
    }
    addloadingpannel.show();
    startRoutine(nextRoutine());
}

engine::Routine GameplayController::nextRoutine() {
    co_await engine::wait(kCoverWait);
    route::ads::level_next_inter();
    co_await engine::wait(kAfterPlacement);
    // The static index and the saved number change together, just before the reload, so quitting
    // during the waits keeps the current level.
    LevelSelectionoffroad::LevelNo += 1;
    engine::Prefs::setInt(keys::kCurrentLevelNumber, LevelSelectionoffroad::LevelNo);
    reloadLevel();
}

// Unlike nextRoutine, it saves the click-next flag first, requests no ad and loads the kLevel
// scene instead of reloading. On the last level the flag is still set, but the menu is loaded and
// LevelNo stays.
engine::Routine GameplayController::delayNextAd() {
    engine::Prefs::setInt(keys::kComesFromClickNext, 1);
    addloadingpannel.show();
    const bool hasNext = level() < levels.size() - 1;  // decided now, before the waits
    co_await engine::wait(kCoverWait);
    co_await engine::wait(kDelayedLoadWait);
    if (hasNext) {
        LevelSelectionoffroad::LevelNo += 1;
        engine::Prefs::setInt(keys::kCurrentLevelNumber, LevelSelectionoffroad::LevelNo);
        loadScene(scenes::kLevel);
    } else {
        loadScene(scenes::kMainmenu);
    }
}

void GameplayController::home() {
    engine::Time::setTimeScale(1);
    loadScene(scenes::kMainmenu);
}

// Clears the flag that delayNextAd sets, and restores the volume because pausing or failing has
// set it to 0.
engine::Routine GameplayController::delayHomeAd() {
    engine::Time::setTimeScale(1);
    engine::Prefs::setInt(keys::kComesFromClickNext, 0);
    setVolume(savedVolume());
    addloadingpannel.show();
    co_await engine::wait(kCoverWait);
    co_await engine::wait(kDelayedLoadWait);
    loadScene(scenes::kMainmenu);
}

// Matches the four names exactly, including case. An unknown name is logged and starts nothing, so
// a new routine called by name needs its own branch here.
void GameplayController::CoRoutinePlayer(std::string RoutineName) {
    if (RoutineName == "delayNextAd") {
        startRoutine(delayNextAd());
    } else if (RoutineName == "delayRestart") {
        startRoutine(delayRestart());
    } else if (RoutineName == "delayHomeAd") {
        startRoutine(delayHomeAd());
    } else if (RoutineName == "pauseAdCoRoutine") {
        startRoutine(pauseAdCoRoutine());
    } else {
        engine::Log::error("GameplayController.CoRoutinePlayer: there is no routine named \"" + RoutineName +
                           "\"");
    }
}

// ---- Bonus and reward buttons ----

void GameplayController::coinsdoublefun() {
    startRoutine(coinsBonusRoutine());
}

// The balance texts are left as they are.
engine::Routine GameplayController::coinsBonusRoutine() {
    addloadingpannel2.show();
    co_await engine::wait(1);
    addloadingpannel2.hide();
    rewardpanel.show();
    coins::credit(kBonusCoins);
    co_await engine::wait(2);
    rewardpanel.hide();
}

void GameplayController::claimRewardCompletaion() {
    startRoutine(claimRoutine());
}

engine::Routine GameplayController::claimRoutine() {
    addloadingpannel2.show();
    co_await engine::wait(2);
    // The completion panel is shown before the reward panel goes, and the cover is lifted last, so
    // the swap is not seen. No coins are paid here.
    completepanel.show();
    rewardPanelComplete.hide();
    addloadingpannel2.hide();
}

void GameplayController::interstialAdcallFunc() {
    startRoutine(interstitialRoutine());
}

engine::Routine GameplayController::interstitialRoutine() {
    addloadingpannel2.show();
    co_await engine::wait(1.5);
    route::ads::show_simple_inter();
    // The cover goes as soon as the ad has been requested, shown or not.
    addloadingpannel2.hide();
}
