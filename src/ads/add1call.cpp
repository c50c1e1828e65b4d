/*
 * Starts a routine with the scene that waits, then loads another scene.
 */
#include "ads/add1call.h"

#include "engine/engine.h"
#include "engine/scene_manager.h"

void Add1call::start() {
    startRoutine(leaveAfterDelay());
}

engine::Routine Add1call::leaveAfterDelay() {
    co_await engine::wait(kDelaySeconds);
    engine::Engine::current().scenes().load(1);
}
