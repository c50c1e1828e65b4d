// How a parking level ends and how the player leaves it. The mode shows no
// ads: every wait here is the panel's own.
#include <string>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "kit/vehicle_controller.h"
#include "modes/other/game_manager_parking.h"
#include "modes/other/parking_levels.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"
#include "shell/selection.h"

using engine::Engine;

namespace {

void setVolume(float volume) {
    Engine::current().audio().setMasterVolume(volume);
}

// An empty text reference is skipped, so callers can fill the panel labels without checking each
// one.
void setText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace

// ---- Completion and rewards ----

void GameManagerParking::complete() {
    v_panel.show();
    startRoutine(closevictory());
}

// The two waits add up to 4 seconds of victory panel. A rated level then asks for the rating, and
// its buttons pay through creditCompletion; any other level goes straight to the reward panel.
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

// The pay waits 1 second after the store page is opened. This way ends on the complete panel,
// whereas rateuslater leads to the reward panel.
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
    coins::credit(parking::kCompletionCoins);
    // Read after the credit, so both totals already include this pay.
    const std::string balance = std::to_string(coins::balance());
    setText(rewardtotalcoins, balance);
    setText(totalcoins, balance);
    // The key comes from the current level, so this must run before nextDelay raises LevelNo.
    engine::Prefs::setInt(keys::levelParking(level()), keys::kFlagSet);
    setText(levelcoins, std::to_string(parking::kCompletionCoins));
    setText(rewardlevelcoins, std::to_string(parking::kCompletionCoins));
    setVolume(1);
    engine::Time::setTimeScale(1);
}

void GameManagerParking::rewardfun() {
    coins::credit(parking::kCompletionCoins);
    setText(rewardlevelcoins, "1000");
    setText(rewardtotalcoins, std::to_string(coins::balance()));
    rewardpanel.hide();
    completepanel.show();
}

void GameManagerParking::fail() {
    kit::PlayerVehicle::killOrStartEngine();
    fail_p.show();
    // Pause sets both volume and time scale to 0; setting them to 1 keeps the fail panel from
    // being silent or frozen.
    setVolume(1);
    engine::Time::setTimeScale(1);
}

// ---- Panels ----

void GameManagerParking::Pause() {
    setVolume(0);
    pause_p.show();
    engine::Time::setTimeScale(0);
}

void GameManagerParking::resume() {
    pause_p.hide();
    setVolume(1);
    engine::Time::setTimeScale(1);
}

// LevelNo is static and is not changed here, so the reloaded scene opens the same level.
void GameManagerParking::restart() {
    Engine::current().scenes().reload();
}

void GameManagerParking::Gamerestart() {
    ObjectRef player = vehicle();
    if (!player) return;  // reported by the list
    if (auto body = player->get<engine::Rigidbody>()) {
        // The body is made kinematic before the move so that forces do not disturb it, and
        // interpolation is off so that the jump is not smoothed. gamerestartDelay undoes both half
        // a second later.
        body->isKinematic = true;
        body->interpolate = false;
    }
    if (ObjectRef start = startpos[level()]) player->transform().copyPose(start->transform());
    startRoutine(gamerestartDelay());
}

engine::Routine GameManagerParking::gamerestartDelay() {
    co_await engine::wait(0.5);
    // The vehicle is looked up again after the wait, and the routine ends if there is none.
    ObjectRef player = vehicle();
    if (!player) co_return;
    if (auto body = player->get<engine::Rigidbody>()) {
        body->isKinematic = false;
        body->interpolate = true;
    }
}

void GameManagerParking::next() {
    // Level indexes start at 0: with 10 levels, index 9 leaves for the mode scene, while index 8
    // goes on to 9.
    if (level() >= levels.size() - 1) {
        Engine::current().scenes().load(scenes::kMode);
        return;
    }
    addloadingpannel.show();
    startRoutine(nextDelay());
}

engine::Routine GameManagerParking::nextDelay() {
    co_await engine::wait(2);
    co_await engine::wait(4);
    // Raised only after the 6 seconds of loading panel, right before the reload, so level() keeps
    // naming the finished level until then.
    LevelSelectionParking::LevelNo += 1;
    Engine::current().scenes().reload();
}

// The time scale stays 0: the next scene sets its own.
void GameManagerParking::home() {
    engine::Time::setTimeScale(0);
    Engine::current().scenes().load(scenes::kMainmenu);
    // Pause may have left the master volume at 0, and it belongs to the engine, so it is restored
    // for the menu.
    setVolume(1);
}
