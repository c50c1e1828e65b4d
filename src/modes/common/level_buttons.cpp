/*
 * Sets the master volume straight on the engine for the sound switches, and passes resume and home
 * on to the shared panel steps.
 */
#include "modes/common/level_buttons.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "modes/common/level_panels.h"

namespace modes {

void LevelButtons::soundon() {
    engine::Engine::current().audio().setMasterVolume(1);
}

void LevelButtons::soundoff() {
    engine::Engine::current().audio().setMasterVolume(0);
}

void LevelButtons::resume() {
    resumeLevel(pause_p);
}

void LevelButtons::home() {
    leaveForMainMenu();
}

}  // namespace modes
