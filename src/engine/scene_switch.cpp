#include "engine/scene_switch.h"

#include "engine/engine.h"
#include "engine/scene_manager.h"

namespace engine {

void SceneSwitch::load(std::string sceneName) {
    // The scene manager names a scene the list lacks in its own log line.
    Engine::current().scenes().load(sceneName);
}

void SceneSwitch::reload() {
    Engine::current().scenes().reload();
}

void SceneSwitch::describe(Layout<SceneSwitch>& l) {
    l.op("load", &SceneSwitch::load);
    l.op("reload", &SceneSwitch::reload);
}

}  // namespace engine
