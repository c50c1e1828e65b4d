/*
 * Makes the race mode known to the engine: the level controller and the scripts of the vehicles
 * and the finish zone become registered types, and the autoplay receives a function that opens a
 * race level by index.
 */
#include "modes/race/race_components.h"

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/scene_manager.h"
#include "kit/autoplay_level.h"
#include "menus/selection.h"
#include "modes/race/game_manager_race.h"
#include "modes/race/player_race.h"
#include "modes/race/race_finish.h"
#include "modes/race/race_levels.h"
#include "shell/scene_names.h"

namespace race {

void registerRaceComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<GameManagerRace>();
    registry.add<PlayerRace>();
    registry.add<RaceFinish>();
    // As a player does: start the game, pick the level on the race screen, drive.
    kit::AutoplayModes::add({"race", kLevelCount, [](int index) {
                                 auto& scenes = engine::Engine::current().scenes();
                                 if (!kit::AutoplayModes::openStartUp(scenes::kStartupPosition)) return false;
                                 // GameManagerRace::level() reads this static, so it must hold the
                                 // index before the scene's controller starts.
                                 LevelSelectionRacing::LevelNo = index;
                                 return scenes.loadNow(scenes::kGameplayRace);
                             }});
}

}  // namespace race
