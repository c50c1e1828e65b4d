#include "modes/route/route_components.h"

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/scene_manager.h"
#include "kit/autoplay_level.h"
#include "menus/selection.h"
#include "modes/route/gameplay_controller.h"
#include "modes/route/joystick_footstep_sound.h"
#include "modes/route/man_script.h"
#include "modes/route/on_foot_walker.h"
#include "modes/route/playeroffroadnew.h"
#include "modes/route/route_levels.h"
#include "shell/scene_names.h"

namespace route {

void registerRouteComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<GameplayController>();
    registry.add<Playeroffroadnew>();
    registry.add<ManScript>();
    registry.add<JoystickFootstepSound>();
    registry.add<OnFootWalker>();
    // The autoplay starts the game as a player does, so that the services and the ads that
    // outlive the start-up scene are there; then it picks the level as the route level screen
    // does and goes straight to the driving scene.
    kit::AutoplayModes::add({"route", kLevelCount, [](int index) {
                                 auto& scenes = engine::Engine::current().scenes();
                                 if (!kit::AutoplayModes::openStartUp(scenes::kStartupPosition)) return false;
                                 LevelSelectionoffroad::LevelNo = index;
                                 return scenes.loadNow(scenes::kGameplayOffroad);
                             }});
}

}  // namespace route
