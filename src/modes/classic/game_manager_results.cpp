// How a classic city level ends and how the player leaves it. The mode shows
// no ads: every wait here is the panel's own.
#include <string>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "menus/selection.h"
#include "modes/classic/classic_levels.h"
#include "modes/classic/game_manager.h"
#include "modes/common/level_panels.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

using engine::Engine;
using modes::setText;
using modes::setVolume;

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
    engine::Prefs::setInt(keys::levelClassicCity(level()), keys::kFlagSet);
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
    modes::pauseLevel(pause_p, 1);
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
    co_await modes::reloadAfter(2, 2, &LevelSelectionoffroad::LevelNo);
}
