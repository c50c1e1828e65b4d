/*
 * Keeps the slider, the saved volume and the master volume in step: a change is saved first, then
 * load() reads it back and applies it.
 */
#include "menus/volume_save_controller.h"

#include "engine/prefs.h"
#include "menus/screen_setup.h"
#include "shell/saved_keys.h"

void VolumeSaveController::start() {
    // Set without raising the change event, so that opening the panel saves nothing.
    Volumeslider->setValueWithoutNotify(1);
    load();
}

void VolumeSaveController::load() {
    const float saved = keys::volumeSetting();
    // Raising the change event here would lead back into VolumeSlider(), which calls load() again.
    Volumeslider->setValueWithoutNotify(saved);
    menus::setMasterVolume(saved);
}

void VolumeSaveController::VolumeSlider(float) {
    engine::Prefs::setFloat(keys::kVolumeValue, Volumeslider->value());
    load();
}

void VolumeSaveController::describe(engine::Layout<VolumeSaveController>& l) {
    l.field(COACHLINE_FIELD(VolumeSaveController, Volumeslider));
    l.op("VolumeSlider", &VolumeSaveController::VolumeSlider);
}
