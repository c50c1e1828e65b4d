/*
 * Adds the shell's component types to the shared registry; a new shell component needs its include
 * and a line in the function below.
 */
#include "shell/game_components.h"

#include "engine/layout.h"
#include "shell/dont_destroy_on_load.h"
#include "shell/plugin_manager.h"
#include "shell/scene_load.h"
#include "shell/splash.h"

namespace shell {

void registerShellComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<SceneLoad>();
    registry.add<Splash>();
    registry.add<PluginManager>();
    registry.add<DontDestroyOnLoad>();
}

}  // namespace shell
