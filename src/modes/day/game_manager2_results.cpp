// How a day city level ends and how the player leaves it. The paths wait
// fixed delays around their placements and never wait for an ad.
#include <string>

#include "ads/callads.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "kit/vehicle_controller.h"
#include "menus/selection.h"
#include "modes/common/level_panels.h"
#include "modes/day/game_manager2.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

using engine::Engine;
using modes::setText;
using modes::setVolume;

namespace {

// Both ways to the reward, rewardfun and payLevel, pay this same amount under the same level key.
constexpr int kLevelCoins = 500;
// The loading panel is up for this long before a placement and for kAfterPlacement after it, so
// resume, restart and next each take 2 + 2 = 4 seconds.
constexpr float kCoverWait = 2;
constexpr float kAfterPlacement = 2;

callads& placements() {
    return callads::Placements();
}

}  // namespace

// ---- Victory ----

void GameManager2::complete() {
    // Has to come before closevictory is started below, or it would stop that routine too. It also
    // ends an interstitial loop that is still running.
    stopAllRoutines();
    addcount.hide();
    // Shown by dooropenfun for the drop-off.
    extraob[10].hide();
    gamemusic[0]->stop();
    v_panel.show();
    startRoutine(closevictory());
    setText(timeTaken, formatTime(myTime));
}

// The victory panel stays for 4 seconds with the placement halfway, then gives way to the reward
// panel.
engine::Routine GameManager2::closevictory() {
    co_await engine::wait(2);
    placements().level_complete_inter();
    co_await engine::wait(2);
    v_panel.hide();
    rewardpanel.show();
}

void GameManager2::rewardfun() {
    pay_.pay(kLevelCoins, {keys::levelDay(level())});
    showPay();
    rewardpanel.hide();
    completepanel.show();
}

// Where both rating answers end: "later" comes here at once, the store path after one second.
void GameManager2::payLevel() {
    ratepanel.hide();
    pay_.pay(kLevelCoins, {keys::levelDay(level())});
    rewardpanel.show();
    showPay();
    setVolume(1);
    engine::Time::setTimeScale(1);
}

// Writes the same two figures to both sets of labels, so the reward panel and the complete panel
// agree whichever is shown.
void GameManager2::showPay() {
    pay_.show({levelcoins, rewardlevelcoins}, {totalcoins, rewardtotalcoins});
}

void GameManager2::rateuslater() {
    payLevel();
}

void GameManager2::rateus() {
    platform::UrlOpener::open(platform::Settings::current().links.store);
    startRoutine(rateusRoutine());
}

engine::Routine GameManager2::rateusRoutine() {
    co_await engine::wait(1);
    payLevel();
}

// ---- Failure and pause ----

void GameManager2::fail() {
    stopEngine();
    fail_p.show();
    placements().level_fail_inter();
    setVolume(1);
    engine::Time::setTimeScale(1);
}

// Game time keeps running behind the pause panel in this mode.
void GameManager2::Pause() {
    modes::pauseLevel(pause_p, 1);
}

void GameManager2::resume() {
    // Set before the routine starts because its waits run in game time; a scale left raised by the
    // 2x button would shorten them.
    engine::Time::setTimeScale(1);
    addloadingpannel.show();
    startRoutine(resumeRoutine());
}

engine::Routine GameManager2::resumeRoutine() {
    co_await engine::wait(kCoverWait);
    placements().level_pause_inter();
    co_await engine::wait(kAfterPlacement);
    addloadingpannel.hide();
    pause_p.hide();
    setVolume(1);
}

// ---- Leaving the level ----

void GameManager2::restart() {
    addloadingpannel.show();
    startRoutine(restartRoutine());
}

engine::Routine GameManager2::restartRoutine() {
    co_await engine::wait(kCoverWait);
    placements().level_restart_inter();
    co_await engine::wait(kAfterPlacement);
    Engine::current().scenes().reload();
}

void GameManager2::next() {
    // The last level has no successor and goes straight to the mode scene, without cover or
    // placement. With 10 levels, index 9 meets 9 >= 9.
    if (level() >= levels.size() - 1) {
        Engine::current().scenes().load(scenes::kMode);
        return;
    }
    addloadingpannel.show();
    startRoutine(nextRoutine());
}

engine::Routine GameManager2::nextRoutine() {
    co_await engine::wait(kCoverWait);
    placements().level_next_inter();
    co_await engine::wait(kAfterPlacement);
    // LevelNo is static and so outlives the reload, which then opens the new level. It is raised
    // only after the waits, so level() still names the finished level until then.
    LevelSelectionDay::LevelNo += 1;
    Engine::current().scenes().reload();
}

// The main menu sets the time scale back to 1 when it starts.
void GameManager2::home() {
    modes::leaveForMainMenu();
}

void GameManager2::Gamerestart() {
    startRoutine(closeppp());
}

engine::Routine GameManager2::closeppp() {
    co_await modes::putBackAtStart(vehicle(), startpos[level()]);
}
