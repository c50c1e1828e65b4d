#include "modes/offroad/gamemanageroffroad.h"
#include "modes/common/level_panels.h"
#include "modes/common/memory_bands.h"

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "menus/selection.h"
#include "modes/common/passenger_complaint.h"
#include "modes/offroad/offroad_levels.h"

using engine::Engine;

namespace {

// What each memory band sets: the roomy band lights the sun under a grey ambient, the
// others leave it off under white.
constexpr modes::ByMemoryBand<modes::SunlitBandGraphics> kGraphicsByMemory{
    {{0, 280, std::nullopt}, true, 159},
    {{1, 180, std::nullopt}, false, 255},
    {{2, 130, std::nullopt}, false, 255},
};

}  // namespace

// ---- Scene start ----

void Gamemanageroffroad::start() {
    Engine& e = Engine::current();
    ShowTime();
    invokeRepeating("ShowTime", 1, 1);
    adjustGraphicsToMemory();
    Audio = e.randomRange(0, passengers::kComplaintCount);
    modes::runLevel();
    // The light settings outlive a reload: a level starts from the scene's
    // own clear sky, and only the foggy levels bring their fog.
    e.render().fog = false;
    setSky(offroad::kDaySky);

    const int L = level();
    modes::openLevel(levels[L], startpos[L], vehicle());
    gamemusic[0]->play();
    setUpLevel(L);
}

// `myTime` reads 1 at the start and counts each second of game time after;
// the repeat keeps to whole seconds, where a call that schedules itself
// anew would lag by a frame each time.
void Gamemanageroffroad::ShowTime() {
    myTime += 1;
}

void Gamemanageroffroad::adjustGraphicsToMemory() {
    Engine& e = Engine::current();
    const modes::SunlitBandGraphics& band = kGraphicsByMemory[modes::memoryBand(e.device().systemMemoryMB())];
    const float farClip = modes::applySunlitBand(e.render(), band, directionlight);
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->farClipPlane = farClip;
}

// ---- Level set-up and intros ----

// The steps come from the level's row of `offroad::kLevelStarts`; every
// intro starts with a wait, so the routine starting last sees them all done.
void Gamemanageroffroad::setUpLevel(int L) {
    if (!offroad::inTable(L)) return;  // the level lists have reported the index
    const offroad::LevelStart& row = offroad::kLevelStarts[L];
    if (row.weather == offroad::Weather::Snow) snowSky();
    if (row.weather == offroad::Weather::Fog) fog();
    if (row.skipButton) skipbtn.show();
    if (row.seated) vehicleChild(offroad::kSeatedPassengers).show();
    if (row.camera != offroad::kNone) {
        hold();
        Level_cams[row.camera].show();
    } else {
        if (row.hideTraffic) Traffic[L].hide();
        ui.show();
        setDrivingCamera(true);
        instructionpanel[row.panel].show();
        if (row.checkpoint) checkpoints[L].show();
        if (row.richBalloons && memoryAbove(offroad::kRichMemoryMB)) ballons[L].show();
    }
    if (row.prop != offroad::kNone) extraob[row.prop].show();
    for (int sound : row.sounds)
        if (sound != offroad::kNone) playSound(sound);
    if (row.wheels != offroad::Wheels::Untouched) setWheels(false);
    if (row.wheels == offroad::Wheels::Cycled) setWheels(true);
    switch (row.intro) {
        case offroad::Intro::Level0:
            startRoutine(intro0());
            break;
        case offroad::Intro::Level1:
            startRoutine(intro1());
            break;
        case offroad::Intro::Level2:
            startRoutine(intro2());
            break;
        case offroad::Intro::Level3:
            startRoutine(intro3());
            break;
        case offroad::Intro::Boarding:
            startRoutine(introBoarding(L, row.camera, row.boardingWait, row.boardingPeople));
            break;
        case offroad::Intro::Traffic:
            startRoutine(trafficRoutine());
            break;
        case offroad::Intro::None:
            break;
    }
}

engine::Routine Gamemanageroffroad::intro0() {
    co_await engine::wait(21);
    stopSound(offroad::kLevel0FirstShot);
    Level_cams[0].hide();
    Level_cams[1].show();
    playSound(offroad::kLevel0SecondShot);
    co_await engine::wait(12);
    stopSound(offroad::kLevel0SecondShot);
    Level_cams[1].hide();
    Level_cams[2].show();
    playSound(offroad::kBoardingChatter);
    co_await engine::wait(10);
    co_await boarding(0);
    skipbtn.hide();
    endIntro(0, 2);
}

engine::Routine Gamemanageroffroad::intro1() {
    co_await engine::wait(1);
    setWheels(true);
    co_await engine::wait(10);
    co_await engine::wait(12);
    co_await boarding(1);
    Level_cams[3].hide();
    skipbtn.hide();
    directionarrows[0].show();
    endIntro(1, 3);
}

engine::Routine Gamemanageroffroad::intro2() {
    co_await engine::wait(0.5);
    setWheels(true);
    co_await engine::wait(6);
    stopSound(offroad::kLevel3Intro);
    playSound(offroad::kLevel3IntroEnd);
    co_await engine::wait(5);
    extraob[offroad::kLevel2Prop].hide();
    Level_cams[4].hide();
    skipbtn.hide();
    ui.show();
    setDrivingCamera(true);
}

engine::Routine Gamemanageroffroad::intro3() {
    co_await engine::wait(0.5);
    setWheels(true);
    co_await engine::wait(6);
    co_await engine::wait(2);
    stopSound(offroad::kLevel4IntroA);
    stopSound(offroad::kLevel4IntroB);
    playSound(offroad::kLevel4IntroEnd);
    co_await engine::wait(2);
    skipbtn.hide();
    Level_cams[6].hide();
    setDrivingCamera(true);
    ui.show();
    instructionpanel[1].show();
    extraob[offroad::kLevel3Prop].show();
    destinationpoint[1].show();
    checkpoints[3].show();
    if (memoryAbove(offroad::kRichMemoryMB)) {
        ballons[3].show();
        Traffic[3].show();
    }
}

// Levels 4 to 6: the wheels come back, the passengers board, the drive starts.
engine::Routine Gamemanageroffroad::introBoarding(int L, int camera, float wait, int people) {
    co_await engine::wait(0.5);
    setWheels(true);
    co_await engine::wait(wait);
    co_await boarding(people);
    endIntro(L, camera);
}

// The drive starts with the passengers seated and the level's checkpoints shown.
void Gamemanageroffroad::endIntro(int L, int camera) {
    Level_cams[camera].hide();
    vehicleChild(offroad::kSeatedPassengers).show();
    instructionpanel[0].show();
    ui.show();
    setDrivingCamera(true);
    checkpoints[L].show();
    if (memoryAbove(offroad::kRichMemoryMB)) {
        ballons[L].show();
        Traffic[L].show();
    }
}

engine::Routine Gamemanageroffroad::trafficRoutine() {
    co_await engine::wait(0.5);
    setWheels(true);
    co_await engine::wait(0.5);
    if (memoryAbove(offroad::kRichMemoryMB)) {
        ballons[8].show();
        Traffic[8].show();
    }
}

engine::Routine Gamemanageroffroad::boarding(int people) {
    idlepeople[people].hide();
    walkpeople[people].show();
    co_await engine::wait(2);
    swingDoors(true);
    co_await engine::wait(7);
    swingDoors(false);
    walkpeople[people].hide();
}

// ---- The skip ----

// Only the first four levels have a skip button. The skip brings the wheel
// colliders back too: an intro cut short before its wheels step would leave
// the player a vehicle that cannot drive.
void Gamemanageroffroad::skipbtnfun() {
    const int L = level();
    if (L < 0 || L >= offroad::kSkipLevelCount) return;
    if (!Engine::current().device().online()) return;
    stopAllRoutines();
    const bool extras = memoryAbove(offroad::kSkipExtrasMemoryMB);
    const offroad::LevelSkip& row = offroad::kLevelSkips[L];
    for (int camera : row.cameras)
        if (camera != offroad::kNone) Level_cams[camera].hide();
    for (int sound : row.sounds)
        if (sound != offroad::kNone) stopSound(sound);
    if (row.people != offroad::kNone) {
        idlepeople[row.people].hide();
        walkpeople[row.people].hide();
    }
    if (row.prop != offroad::kNone) extraob[row.prop].hide();
    setDrivingCamera(true);
    ui.show();
    skipbtn.hide();
    if (row.wheelsBack) setWheels(true);
    if (row.seatedAndArrow) {
        vehicleChild(offroad::kSeatedPassengers).show();
        instructionpanel[0].show();
        directionarrows[0].show();
    }
    if (row.destination) {
        instructionpanel[1].show();
        extraob[offroad::kLevel3Prop].show();
        destinationpoint[1].show();
    }
    if (row.extras && extras) {
        checkpoints[L].show();
        ballons[L].show();
        Traffic[L].show();
    }
}

// ---- Shared helpers ----

void Gamemanageroffroad::hold() {
    Traffic[level()].hide();
    ui.hide();
    setDrivingCamera(false);
}

// The named child, not a position: the wheels sit among the vehicle's parts.
void Gamemanageroffroad::setWheels(bool on) {
    ObjectRef player = vehicle();
    if (!player) return;  // reported by the list
    ObjectRef wheels = player->findChild(offroad::kWheelColliders);
    if (!wheels) {
        engine::Log::error("Gamemanageroffroad: vehicle \"" + player->name() + "\" has no child \"" +
                           offroad::kWheelColliders + "\"; its wheels stay as they are");
        return;
    }
    wheels->setActive(on);
}

bool Gamemanageroffroad::wheelsOn() const {
    ObjectRef player = vehicle();
    ObjectRef wheels = player ? player->findChild(offroad::kWheelColliders) : ObjectRef();
    return !wheels || wheels->activeSelf();
}

void Gamemanageroffroad::swingDoors(bool open) {
    ObjectRef player = vehicle();
    if (auto animator = player ? player->get<engine::Animator>() : engine::Ref<engine::Animator>()) {
        if (open) animator->setEnabled(true);
        animator->setBool("open", open);
    }
    playSound(offroad::kDoor);
}

bool Gamemanageroffroad::memoryAbove(int megabytes) {
    return Engine::current().device().systemMemoryMB() > megabytes;
}

int Gamemanageroffroad::level() const {
    return LevelSelectionoffroad::LevelNo;
}

Gamemanageroffroad::ObjectRef Gamemanageroffroad::vehicle() const {
    return Players[Vehicalselection::_index];
}

engine::Ref<engine::Rigidbody> Gamemanageroffroad::vehicleBody() const {
    ObjectRef player = vehicle();
    return player ? player->get<engine::Rigidbody>() : engine::Ref<engine::Rigidbody>();
}

Gamemanageroffroad::ObjectRef Gamemanageroffroad::vehicleChild(int index) const {
    ObjectRef player = vehicle();
    return player ? player->child(index) : ObjectRef();
}

void Gamemanageroffroad::setDrivingCamera(bool on) {
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->setEnabled(on);
}

void Gamemanageroffroad::playSound(int index) {
    allsounds[index]->play();
}

void Gamemanageroffroad::stopSound(int index) {
    allsounds[index]->stop();
}

void Gamemanageroffroad::setVehicleDrag(float drag) {
    if (auto body = vehicleBody()) body->drag = drag;
}
