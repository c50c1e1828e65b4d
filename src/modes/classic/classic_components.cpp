#include "modes/classic/classic_components.h"

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/scene_manager.h"
#include "kit/autoplay_level.h"
#include "menus/selection.h"
#include "modes/classic/classic_levels.h"
#include "modes/classic/game_manager.h"
#include "modes/classic/player.h"
#include "shell/scene_names.h"

namespace classic {

void registerClassicComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<GameManager>();
    registry.add<Player>();
    // The mode has no screen of its own: the level index is picked as the
    // route level screen would, and the scene is loaded by name.
    kit::AutoplayModes::add({"classic", kLevelCount, [](int index) {
                                 LevelSelectionoffroad::LevelNo = index;
                                 return engine::Engine::current().scenes().loadNow(scenes::kGameplayClassic);
                             }});
}

}  // namespace classic
