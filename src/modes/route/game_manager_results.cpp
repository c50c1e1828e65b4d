// How a classic city level ends and how the player leaves it. The mode shows
// no ads: every wait here is the panel's own.
#include <string>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "modes/route/classic_levels.h"
#include "modes/route/game_manager.h"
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

}  // namespace

// ---- Completion ----

void GameManager::complete() {
    v_panel.show();
    startRoutine(victory());
}

// The victory panel for 4 s, then the pay and the level's record.
engine::Routine GameManager::victory() {
    co_await engine::wait(2);
    co_await engine::wait(2);
    v_panel.hide();
    coins::credit(classic::kCompletionCoins);
    completepanel.show();
    setText(totalcoins, std::to_string(coins::balance()));
    engine::Prefs::setInt(keys::level(level()), keys::kFlagSet);
    setText(levelcoins, std::to_string(classic::kCompletionCoins));
    setVolume(1);
    engine::Time::setTimeScale(1);
}

void GameManager::fail() {
    fail_p.show();
    setVolume(0);
    engine::Time::setTimeScale(1);
}

// ---- Panels ----

// Game time keeps running behind the pause panel, as in the route mode.
void GameManager::Pause() {
    setVolume(0);
    pause_p.show();
    engine::Time::setTimeScale(1);
}

void GameManager::resume() {
    pause_p.hide();
    setVolume(1);
    engine::Time::setTimeScale(1);
}

void GameManager::restart() {
    Engine::current().scenes().reload();
}

void GameManager::next() {
    if (level() >= levels.size() - 1) {
        Engine::current().scenes().load(scenes::kLevel);
        return;
    }
    addloadingpannel.show();
    startRoutine(nextDelay());
}

engine::Routine GameManager::nextDelay() {
    co_await engine::wait(2);
    co_await engine::wait(2);
    LevelSelectionoffroad::LevelNo += 1;
    Engine::current().scenes().reload();
}

// The time scale stays 0: the next scene sets its own.
void GameManager::home() {
    engine::Time::setTimeScale(0);
    Engine::current().scenes().load(scenes::kMainmenu);
    setVolume(1);
}
