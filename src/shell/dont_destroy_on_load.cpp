/*
 * Marks its object persistent in start(), so not yet during awake().
 */
#include "shell/dont_destroy_on_load.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"

void DontDestroyOnLoad::start() {
    engine::Engine::current().scenes().markPersistent(object());
}
