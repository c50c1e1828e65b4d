/*
 * Plays out the intro as timed routines, both ending in the daily reward scene. start() sets the
 * graphics and begins the main timer; the skip control starts a second, shorter one.
 */
#include "menus/main_anim.h"

#include "menus/graphics_by_memory.h"
#include "menus/screen_setup.h"
#include "shell/scene_names.h"

void MainAnim::start() {
    menus::chooseGraphicsByMemory(directionlight, menus::kIntroAmbientGrey);
    startRoutine(playIntro());
}

engine::Routine MainAnim::playIntro() {
    co_await engine::wait(kSkipAppearsAfter);
    skipbtn.show();
    co_await engine::wait(kEndsAfterSkipAppears);
    menus::loadScene(scenes::kDailyReward);
}

void MainAnim::skipbtnfun() {
    // Silent until a later screen sets the volume again (the daily reward does).
    menus::setMasterVolume(0);
    loadingads.show();
    startRoutine(leaveAfterSkip());
}

// Leaves 5 s after the skip. The main timer is not cancelled, so after a late skip it may load the
// scene first.
engine::Routine MainAnim::leaveAfterSkip() {
    co_await engine::wait(3);
    co_await engine::wait(2);
    menus::loadScene(scenes::kDailyReward);
}

void MainAnim::describe(engine::Layout<MainAnim>& l) {
    l.field(COACHLINE_FIELD(MainAnim, skipbtn));
    l.field(COACHLINE_FIELD(MainAnim, loadingads));
    l.field(COACHLINE_FIELD(MainAnim, directionlight));
    l.op("skipbtnfun", &MainAnim::skipbtnfun);
}
