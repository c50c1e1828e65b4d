/*
 * Gives the menu screens one place to set the running engine's time scale, sleep, frame rate,
 * volume and scene.
 */
#include "menus/screen_setup.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace menus {

void keepScreenAwake() {
    // The time scale is engine-wide, so a value left by an earlier scene is replaced here.
    engine::Time::setTimeScale(1);
    engine::Engine::current().render().sleepTimeout = engine::RenderSettings::kNeverSleep;
}

void prepareSelectionScreen() {
    keepScreenAwake();
    engine::Engine::current().render().targetFrameRate = 0;
}

void setMasterVolume(float volume) {
    engine::Engine::current().audio().setMasterVolume(volume);
}

void loadScene(std::string_view name) {
    engine::Engine::current().scenes().load(name);
}

}  // namespace menus
