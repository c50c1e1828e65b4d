#include "modes/day/day_components.h"

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/scene_manager.h"
#include "kit/autoplay_level.h"
#include "menus/selection.h"
#include "modes/day/day_levels.h"
#include "modes/day/game_manager2.h"
#include "modes/day/instruction_panel.h"
#include "modes/day/player2.h"
#include "shell/scene_names.h"

namespace day {

void registerDayComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<GameManager2>();
    registry.add<Player2>();
    registry.add<InstructionPanel>();
    // As a player does: start the game, so that the ads outlive the start-up scene, pick the
    // level on the day level screen and drive.
    kit::AutoplayModes::add({"day", kLevelCount, [](int index) {
                                 auto& scenes = engine::Engine::current().scenes();
                                 if (!kit::AutoplayModes::openStartUp(scenes::kStartupPosition)) return false;
                                 LevelSelectionDay::LevelNo = index;
                                 return scenes.loadNow(scenes::kGameplayDay);
                             }});
}

}  // namespace day
