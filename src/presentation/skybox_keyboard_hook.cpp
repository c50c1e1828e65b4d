/*
 * Turns key presses into blend calls: space clears the E toggle first, so the next E press stops
 * the new blend instead of resuming one.
 */
#include "presentation/skybox_keyboard_hook.h"

#include "engine/engine.h"

void SkyboxKeyboardHook::update() {
    const auto& input = engine::Engine::current().input();
    if (!skyboxBlender) return;
    if (input.getKeyDown("space")) {
        stoppedByKey_ = false;
        startBlend();
    }
    if (input.getKeyDown("e")) {
        if (stoppedByKey_) {
            resumeBlend();
        } else {
            skyboxBlender->Stop(true);
        }
        stoppedByKey_ = !stoppedByKey_;
    }
}
