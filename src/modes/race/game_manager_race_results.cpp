// How a race level ends and how the player leaves it. The mode shows no
// ads: every wait here is the panel's own.
#include <string>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "menus/selection.h"
#include "modes/common/level_panels.h"
#include "modes/race/game_manager_race.h"
#include "modes/race/race_levels.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

using engine::Engine;
using modes::setText;
using modes::setVolume;

// ---- Results ----

void GameManagerRace::complete() {
    v_panel.show();
    startRoutine(closevictory());
}

engine::Routine GameManagerRace::closevictory() {
    co_await engine::wait(2);
    co_await engine::wait(2);
    v_panel.hide();
    coins::credit(race::kCompletionCoins);
    completepanel.show();
    setText(totalcoins, std::to_string(coins::balance()));
    engine::Prefs::setInt(keys::levelRacing(level()), keys::kFlagSet);
    setText(levelcoins, std::to_string(race::kCompletionCoins));
    setVolume(1);
    engine::Time::setTimeScale(1);
}

// The fail panel's buttons bring the sound back: restart reloads the scene,
// which turns it on at its start, and home turns it on itself.
void GameManagerRace::fail() {
    fail_p.show();
    setVolume(0);
    engine::Time::setTimeScale(1);
}

// ---- Panels ----

void GameManagerRace::Pause() {
    modes::pauseLevel(pause_p, 0);
}

void GameManagerRace::restart() {
    Engine::current().scenes().reload();
}

void GameManagerRace::Gamerestart() {
    Engine::current().scenes().reload();
}

void GameManagerRace::next() {
    if (level() >= levels.size() - 1) {
        Engine::current().scenes().load(scenes::kMode);
        return;
    }
    addloadingpannel.show();
    startRoutine(nextDelay());
}

engine::Routine GameManagerRace::nextDelay() {
    co_await modes::reloadAfter(2, 2, &LevelSelectionRacing::LevelNo);
}
