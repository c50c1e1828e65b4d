/*
 * Makes the parking mode known to the engine: its two component types go into the type registry,
 * and its levels are offered to the autoplay with a function that opens one by index.
 */
#include "modes/parking/parking_components.h"

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/scene_manager.h"
#include "kit/autoplay_level.h"
#include "menus/selection.h"
#include "modes/parking/game_manager_parking.h"
#include "modes/parking/parking_levels.h"
#include "modes/parking/playerparking.h"
#include "shell/scene_names.h"

namespace parking {

void registerParkingComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<GameManagerParking>();
    registry.add<Playerparking>();
    // As a player does: start the game, pick the level on the parking screen, drive.
    kit::AutoplayModes::add({"parking", kLevelCount, [](int index) {
                                 auto& scenes = engine::Engine::current().scenes();
                                 // A failed start-up ends the attempt here, with LevelNo
                                 // untouched.
                                 if (!kit::AutoplayModes::openStartUp(scenes::kStartupPosition)) return false;
                                 // Written before the load, so that whatever reads it while the
                                 // scene opens sees this level.
                                 LevelSelectionParking::LevelNo = index;
                                 return scenes.loadNow(scenes::kGameplayParking);
                             }});
}

}  // namespace parking
