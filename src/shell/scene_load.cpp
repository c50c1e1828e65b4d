/*
 * Asks the current engine's scene manager for position 1.
 */
#include "shell/scene_load.h"

#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "shell/scene_names.h"

void SceneLoad::start() {
    engine::Engine::current().scenes().load(scenes::kSplashPosition);
}
