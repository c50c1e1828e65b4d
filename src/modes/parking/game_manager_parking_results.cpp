// How a parking level ends and how the player leaves it. The mode shows no
// ads: every wait here is the panel's own.
#include <string>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "kit/vehicle_controller.h"
#include "menus/selection.h"
#include "modes/common/level_panels.h"
#include "modes/parking/game_manager_parking.h"
#include "modes/parking/parking_levels.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

using engine::Engine;
using modes::setText;
using modes::setVolume;

// ---- Completion and rewards ----

void GameManagerParking::complete() {
    v_panel.show();
    startRoutine(closevictory());
}

engine::Routine GameManagerParking::closevictory() {
    co_await engine::wait(2);
    co_await engine::wait(2);
    v_panel.hide();
    if (parking::asksForRating(level())) {
        ratepanel.show();
    } else {
        rewardpanel.show();
    }
}

void GameManagerParking::rateus() {
    platform::UrlOpener::open(platform::Settings::current().links.store);
    startRoutine(rateusDelay());
}

engine::Routine GameManagerParking::rateusDelay() {
    co_await engine::wait(1);
    ratepanel.hide();
    creditCompletion();
    completepanel.show();
}

void GameManagerParking::rateuslater() {
    ratepanel.hide();
    creditCompletion();
    rewardpanel.show();
}

// The pay and the record of a rated level, from either rating button.
void GameManagerParking::creditCompletion() {
    pay_.pay(parking::kCompletionCoins, {keys::levelParking(level())});
    showPay();
    setVolume(1);
    engine::Time::setTimeScale(1);
}

// Even levels come here straight from the victory panel, so this pay records the level too.
void GameManagerParking::rewardfun() {
    pay_.pay(parking::kCompletionCoins, {keys::levelParking(level())});
    showPay();
    rewardpanel.hide();
    completepanel.show();
}

void GameManagerParking::showPay() {
    pay_.show({levelcoins, rewardlevelcoins}, {totalcoins, rewardtotalcoins});
}

void GameManagerParking::fail() {
    kit::PlayerVehicle::killOrStartEngine();
    fail_p.show();
    setVolume(1);
    engine::Time::setTimeScale(1);
}

// ---- Panels ----

void GameManagerParking::Pause() {
    modes::pauseLevel(pause_p, 0);
}

void GameManagerParking::restart() {
    Engine::current().scenes().reload();
}

void GameManagerParking::Gamerestart() {
    startRoutine(gamerestartDelay());
}

engine::Routine GameManagerParking::gamerestartDelay() {
    co_await modes::putBackAtStart(vehicle(), startpos[level()]);
}

void GameManagerParking::next() {
    if (level() >= levels.size() - 1) {
        Engine::current().scenes().load(scenes::kMode);
        return;
    }
    addloadingpannel.show();
    startRoutine(nextDelay());
}

engine::Routine GameManagerParking::nextDelay() {
    co_await modes::reloadAfter(2, 4, &LevelSelectionParking::LevelNo);
}
