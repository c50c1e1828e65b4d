#include "modes/offroad/gamemanageroffroad.h"
#include "modes/common/level_panels.h"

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

engine::Color ambient(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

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
    const int m = e.device().systemMemoryMB();
    float farClip = 130;
    if (m > offroad::kRichMemoryMB) {
        e.render().qualityLevel = 0;
        farClip = 280;
        directionlight.show();
        e.render().ambientLight = ambient(159, 159, 159);
    } else {
        const bool middle = m > offroad::kMiddleMemoryMB;
        e.render().qualityLevel = middle ? 1 : 2;
        farClip = middle ? 180 : 130;
        directionlight.hide();
        e.render().ambientLight = ambient(255, 255, 255);
    }
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->farClipPlane = farClip;
}

// ---- Level set-up and intros ----

void Gamemanageroffroad::setUpLevel(int L) {
    switch (L) {
        case 0:
            skipbtn.show();
            hold();
            Level_cams[0].show();
            playSound(offroad::kLevel0FirstShot);
            playSound(offroad::kLevel0Ambience);
            startRoutine(intro0());
            break;
        case 1:
            snowSky();
            setWheels(false);
            skipbtn.show();
            hold();
            Level_cams[3].show();
            playSound(offroad::kLevel1Intro);
            startRoutine(intro1());
            break;
        case 2:
            fog();
            skipbtn.show();
            vehicleChild(offroad::kSeatedPassengers).show();
            hold();
            Level_cams[4].show();
            extraob[offroad::kLevel2Prop].show();
            playSound(offroad::kLevel3Intro);
            setWheels(false);
            startRoutine(intro2());
            break;
        case 3:
            skipbtn.show();
            hold();
            Level_cams[6].show();
            playSound(offroad::kLevel4IntroA);
            playSound(offroad::kLevel4IntroB);
            setWheels(false);
            startRoutine(intro3());
            break;
        case 4:
            hold();
            Level_cams[7].show();
            playSound(offroad::kBoardingChatter);
            setWheels(false);
            startRoutine(introBoarding(4, 7, 3.5f, 3));
            break;
        case 5:
            snowSky();
            hold();
            Level_cams[8].show();
            playSound(offroad::kBoardingChatter);
            setWheels(false);
            startRoutine(introBoarding(5, 8, 4.5f, 4));
            break;
        case 6:
            fog();
            hold();
            Level_cams[10].show();
            playSound(offroad::kLevel7Intro);
            setWheels(false);
            startRoutine(introBoarding(6, 10, 6.5f, 5));
            break;
        case 7:
            Traffic[7].hide();
            ui.show();
            setDrivingCamera(true);
            setWheels(false);
            setWheels(true);
            instructionpanel[2].show();
            break;
        case 8:
            vehicleChild(offroad::kSeatedPassengers).show();
            Traffic[8].hide();
            startRoutine(trafficRoutine());
            ui.show();
            setDrivingCamera(true);
            instructionpanel[0].show();
            checkpoints[8].show();
            setWheels(false);
            break;
        case 9:
            fog();
            vehicleChild(offroad::kSeatedPassengers).show();
            ui.show();
            setDrivingCamera(true);
            instructionpanel[0].show();
            checkpoints[9].show();
            setWheels(false);
            setWheels(true);
            if (memoryAbove(offroad::kRichMemoryMB)) ballons[9].show();
            break;
        default:
            break;  // the level lists have reported the index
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
    if (L < 0 || L > 3) return;
    if (!Engine::current().device().online()) return;
    stopAllRoutines();
    const bool extras = memoryAbove(offroad::kSkipExtrasMemoryMB);
    switch (L) {
        case 0:
            stopSound(offroad::kLevel0Ambience);
            for (int c : {0, 1, 2}) Level_cams[c].hide();
            for (int s : {offroad::kBoardingChatter, offroad::kDoor, offroad::kLevel0FirstShot,
                          offroad::kLevel0SecondShot})
                stopSound(s);
            idlepeople[0].hide();
            walkpeople[0].hide();
            break;
        case 1:
            Level_cams[3].hide();
            stopSound(offroad::kLevel1Intro);
            idlepeople[1].hide();
            walkpeople[1].hide();
            break;
        case 2:
            Level_cams[4].hide();
            extraob[offroad::kLevel2Prop].hide();
            stopSound(offroad::kLevel3Intro);
            stopSound(offroad::kLevel3IntroEnd);
            break;
        case 3:
            Level_cams[6].hide();
            extraob[offroad::kLevel2Prop].hide();
            stopSound(offroad::kLevel4IntroA);
            stopSound(offroad::kLevel4IntroB);
            stopSound(offroad::kLevel4IntroEnd);
            break;
    }
    setDrivingCamera(true);
    ui.show();
    skipbtn.hide();
    if (L != 0) setWheels(true);
    if (L <= 1) {
        vehicleChild(offroad::kSeatedPassengers).show();
        instructionpanel[0].show();
        directionarrows[0].show();
    }
    if (L == 3) {
        instructionpanel[1].show();
        extraob[offroad::kLevel3Prop].show();
        destinationpoint[1].show();
    }
    if (L != 2 && extras) {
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
