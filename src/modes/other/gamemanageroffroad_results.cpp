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
#include "modes/other/gamemanageroffroad.h"
#include "modes/other/offroad_levels.h"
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

void setText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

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
    coins::credit(offroad::kCompletionCoins);
    rewardpanel.show();
    const std::string balance = std::to_string(coins::balance());
    setText(totalcoins, balance);
    setText(rewardtotalcoins, balance);
    engine::Prefs::setInt(keys::level(level()), keys::kFlagSet);
    setText(levelcoins, std::to_string(offroad::kCompletionCoins));
    setText(rewardlevelcoins, std::to_string(offroad::kCompletionCoins));
    setVolume(1);
    engine::Time::setTimeScale(1);
}

// The panel reads 1000 for the level. The balance texts follow the pay too,
// so that the complete panel never shows a total 500 short.
void Gamemanageroffroad::rewardfun() {
    coins::credit(offroad::kCompletionCoins);
    setText(rewardlevelcoins, "1000");
    const std::string balance = std::to_string(coins::balance());
    setText(rewardtotalcoins, balance);
    setText(totalcoins, balance);
    rewardpanel.hide();
    completepanel.show();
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
    setVolume(0);
    pause_p.show();
    engine::Time::setTimeScale(1);
}

void Gamemanageroffroad::resume() {
    pause_p.hide();
    setVolume(1);
    engine::Time::setTimeScale(1);
}

void Gamemanageroffroad::restart() {
    addloadingpannel.show();
    startRoutine(restartDelay());
}

engine::Routine Gamemanageroffroad::restartDelay() {
    co_await engine::wait(2);
    co_await engine::wait(4);
    Engine::current().scenes().reload();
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
    co_await engine::wait(2);
    co_await engine::wait(4);
    LevelSelectionoffroad::LevelNo += 1;
    Engine::current().scenes().reload();
}

// The time scale stays 0: the next scene sets its own.
void Gamemanageroffroad::home() {
    engine::Time::setTimeScale(0);
    Engine::current().scenes().load(scenes::kMainmenu);
    setVolume(1);
}

// The vehicle back on its start pose without a reload.
void Gamemanageroffroad::Gamerestart() {
    ObjectRef player = vehicle();
    if (!player) return;  // reported by the list
    if (auto body = player->get<engine::Rigidbody>()) {
        body->isKinematic = true;
        body->interpolate = false;
    }
    if (ObjectRef start = startpos[level()]) player->transform().copyPose(start->transform());
    startRoutine(closeppp());
}

engine::Routine Gamemanageroffroad::closeppp() {
    co_await engine::wait(0.5);
    if (auto body = vehicleBody()) {
        body->isKinematic = false;
        body->interpolate = true;
    }
}
