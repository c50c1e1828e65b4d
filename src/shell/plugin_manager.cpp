/*
 * Marks its object persistent already in awake(), before any start().
 */
#include "shell/plugin_manager.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"

void PluginManager::awake() {
    engine::Engine::current().scenes().markPersistent(object());
}
