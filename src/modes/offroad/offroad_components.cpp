#include "modes/offroad/offroad_components.h"

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/scene_manager.h"
#include "kit/autoplay_level.h"
#include "menus/selection.h"
#include "modes/offroad/gamemanageroffroad.h"
#include "modes/offroad/offroad_levels.h"
#include "modes/offroad/playeroffroad.h"
#include "shell/scene_names.h"

namespace offroad {

void registerOffroadComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<Gamemanageroffroad>();
    registry.add<Playeroffroad>();
    // As a player does: start the game, pick the route level, drive. No
    // screen loads this scene by name; the autoplay goes straight to it.
    kit::AutoplayModes::add({"offroad", kLevelCount, [](int index) {
                                 auto& scenes = engine::Engine::current().scenes();
                                 if (!kit::AutoplayModes::openStartUp(scenes::kStartupPosition)) return false;
                                 LevelSelectionoffroad::LevelNo = index;
                                 return scenes.loadNow(scenes::kGameplayOffroadMode);
                             }});
}

}  // namespace offroad
