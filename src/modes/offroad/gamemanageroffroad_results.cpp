// How an offroad level ends and how the player leaves it. The mode shows no
// ads: every wait here is the panel's own.
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "kit/vehicle_controller.h"
#include "menus/selection.h"
#include "modes/common/level_panels.h"
#include "modes/offroad/gamemanageroffroad.h"
#include "modes/offroad/offroad_levels.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

using engine::Engine;
using modes::setText;
using modes::setVolume;

namespace {

// Minutes and seconds of the level clock: 75 s reads "01:15", an hour "60:00".
std::string clockText(int seconds) {
    const int minutes = seconds / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds - 60 * minutes);
    return text;
}

}  // namespace

// ---- Completion and rewards ----

void Gamemanageroffroad::complete() {
    v_panel.show();
    setText(timeTaken, clockText(myTime));
    startRoutine(closevictory());
}

engine::Routine Gamemanageroffroad::closevictory() {
    co_await engine::wait(2);
    co_await engine::wait(2);
    v_panel.hide();
    if (offroad::asksForRating(level())) {
        ratepanel.show();
    } else {
        rewardpanel.show();
    }
}

void Gamemanageroffroad::rateus() {
    platform::UrlOpener::open(platform::Settings::current().links.store);
    startRoutine(rateusDelay());
}

engine::Routine Gamemanageroffroad::rateusDelay() {
    co_await engine::wait(1);
    payRating();
}

void Gamemanageroffroad::rateuslater() {
    payRating();
}

// Either rating button pays, records the level and leads to the reward.
void Gamemanageroffroad::payRating() {
    ratepanel.hide();
    pay_.pay(offroad::kCompletionCoins, {keys::level(level()), keys::levelOffroadMode(level())});
    rewardpanel.show();
    showPay();
    setVolume(1);
    engine::Time::setTimeScale(1);
}

// Even levels come here straight from the victory panel, so this pay records the level too.
void Gamemanageroffroad::rewardfun() {
    pay_.pay(offroad::kCompletionCoins, {keys::level(level()), keys::levelOffroadMode(level())});
    showPay();
    rewardpanel.hide();
    completepanel.show();
}

void Gamemanageroffroad::showPay() {
    pay_.show({levelcoins, rewardlevelcoins}, {totalcoins, rewardtotalcoins});
}

void Gamemanageroffroad::fail() {
    kit::PlayerVehicle::killOrStartEngine();
    fail_p.show();
    setVolume(1);
    engine::Time::setTimeScale(1);
}

// ---- Panels ----

// Game time keeps running behind the pause panel in this mode.
void Gamemanageroffroad::Pause() {
    modes::pauseLevel(pause_p, 1);
}

void Gamemanageroffroad::restart() {
    addloadingpannel.show();
    startRoutine(restartDelay());
}

engine::Routine Gamemanageroffroad::restartDelay() {
    co_await modes::reloadAfter(2, 4);
}

void Gamemanageroffroad::next() {
    if (level() >= levels.size() - 1) {
        Engine::current().scenes().load(scenes::kMode);
        return;
    }
    addloadingpannel.show();
    startRoutine(nextDelay());
}

engine::Routine Gamemanageroffroad::nextDelay() {
    co_await modes::reloadAfter(2, 4, &LevelSelectionoffroad::LevelNo);
}

// The vehicle back on its start pose without a reload.
void Gamemanageroffroad::Gamerestart() {
    startRoutine(closeppp());
}

engine::Routine Gamemanageroffroad::closeppp() {
    co_await modes::putBackAtStart(vehicle(), startpos[level()]);
}
