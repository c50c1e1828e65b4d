/*
 * Opens a classic city level and holds the helpers through which the mode reaches the bus, the
 * driving camera and the sounds. start() fits the city to the device's memory, puts the chosen bus
 * at the level's start place, then either plays the timed boarding intro or goes straight to
 * driving. Both ways end with the controls and the seated passengers shown.
 */
#include "modes/classic/game_manager.h"
#include "modes/common/level_panels.h"
#include "modes/common/memory_bands.h"

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/rigidbody.h"
#include "engine/time.h"
#include "menus/selection.h"
#include "modes/classic/classic_environment.h"
#include "modes/classic/classic_levels.h"

using engine::Engine;

// ---- Scene start ----

void GameManager::start() {
    fitToMemory();
    modes::runLevel();

    const int L = level();
    levels[L].show();
    ObjectRef player = bus();
    player.show();
    ObjectRef start = startpos[L];
    if (start && player) player->transform().copyPose(start->transform());
    startLevel();
}

// The city and the length of the view follow the city memory bands, which
// put exactly 2050 MB with the small devices (as for the direct start) and
// exactly 5000 MB with the middle band.
void GameManager::fitToMemory() {
    const modes::MemoryBand band =
        modes::memoryBand(Engine::current().device().systemMemoryMB(), modes::kCityBands);
    ObjectRef city = band == modes::MemoryBand::Small ? Enov2gb : Enov;
    if (city) environment_ = classic::copyEnvironment(*city);
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->farClipPlane = classic::kFarClipByMemory[band];
}

void GameManager::startLevel() {
    const int L = level();
    // Used only as a range check: directStart() and intro() index kIntroShots without one, so a
    // bad level must stop here.
    if (!classic::introShot(L)) return;  // no level of that index; levels[] has said so
    if (Engine::current().device().systemMemoryMB() > classic::kIntroMemoryMB) {
        const classic::IntroShot shot = classic::kIntroShots[L];
        // Hidden controls also hold back the autoplay, since autoplayRoute() returns no points
        // until intro() shows them again.
        ui.hide();
        setDrivingCamera(false);
        Level_cams[shot.camera].show();
        startRoutine(intro(L));
    } else {
        directStart(L);
    }
}

// Small devices skip the boarding: the passengers are already aboard and the
// driving camera, which was never switched off, stays on.
void GameManager::directStart(int L) {
    const classic::IntroShot shot = classic::kIntroShots[L];
    idlepeople[shot.idle].hide();
    ui.show();
    busChild(shot.seated).show();
}

engine::Routine GameManager::intro(int L) {
    const classic::IntroShot shot = classic::kIntroShots[L];
    // The lambda holds shot by reference, which works across the waits because both live in the
    // coroutine's frame.
    auto playIntroSound = [this, &shot] {
        if (shot.sound != classic::kNoSound) playSound(shot.sound);
    };
    if (shot.soundDelay > 0) {
        co_await engine::wait(shot.soundDelay);
        playIntroSound();
        // The sound's delay is part of the whole wait: level 0 waits 10 s before the sound and 20
        // - 10 = 10 s after it.
        co_await engine::wait(shot.beforeBoarding - shot.soundDelay);
    } else {
        playIntroSound();
        co_await engine::wait(shot.beforeBoarding);
    }
    idlepeople[shot.idle].hide();
    walkpeople[shot.walkers].show();
    co_await engine::wait(shot.beforeDoors);

    ObjectRef player = bus();
    // Without a bus or an animator the door movement is skipped, but the sounds and waits still
    // run, so the intro keeps its length.
    auto doors = player ? player->get<engine::Animator>() : engine::Ref<engine::Animator>();
    if (doors) {
        doors->setEnabled(true);
        doors->setBool("open", true);
    }
    playSound(classic::kDoorSound);
    co_await engine::wait(shot.doorsOpen);
    if (doors) doors->setBool("open", false);
    playSound(classic::kDoorSound);
    if (shot.afterClosing > 0) co_await engine::wait(shot.afterClosing);

    Level_cams[shot.camera].hide();
    setDrivingCamera(true);
    ui.show();
    busChild(shot.seated).show();
}

// ---- Driving aids ----

void GameManager::horn() {
    playSound(classic::kHornSound);
}

// ---- Shared helpers ----

int GameManager::level() const {
    return LevelSelectionoffroad::LevelNo;
}

GameManager::ObjectRef GameManager::bus() const {
    return Players[Vehicalselection::_index];
}

engine::Ref<engine::Rigidbody> GameManager::busBody() const {
    ObjectRef player = bus();
    return player ? player->get<engine::Rigidbody>() : engine::Ref<engine::Rigidbody>();
}

// Children are found by position, so their order on the bus matters: level 4 seats child 9, which
// is seatedGroup(5) = 2 * 5 - 1.
GameManager::ObjectRef GameManager::busChild(int index) const {
    ObjectRef player = bus();
    return player ? player->child(index) : ObjectRef();
}

// Switches the camera component alone, not the object that carries it.
void GameManager::setDrivingCamera(bool on) {
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->setEnabled(on);
}

void GameManager::playSound(int index) {
    allsounds[index]->play();
}
