// The passenger script of the day city level: boarding at the stop and the
// drop-off at the destination. The vehicle's triggers bring the vehicle to
// each and show the door buttons that call in here.
#include "engine/time.h"
#include "kit/vehicle_controller.h"
#include "modes/day/day_levels.h"
#include "modes/day/game_manager2.h"

namespace {

// Game seconds the doors stay open for boarding; the 2x button speeds them up.
constexpr float kBoardingTime = 40;
constexpr float kCompleteAfterDropOff = 10;

}  // namespace

void GameManager2::pickdooropenfun() {
    pickdooropen.hide();
    const int L = level();
    if (day::inTable(L)) {
        idlepeople[L].hide();
        setDrivingCamera(false);
        passengerGroup(day::kBoardingGroups, L).show();
    }
    startRoutine(oppendoor());
}

engine::Routine GameManager2::oppendoor() {
    btn2x.show();
    co_await engine::wait(0.5);
    setVehicleAnimator(true, true);
    playSound(day::kDoorSound);
    co_await engine::wait(kBoardingTime);
    pickdoorclose.show();
    btn2x.hide();
    engine::Time::setTimeScale(1);
}

void GameManager2::pickdoorclosefun() {
    pickdoorclose.hide();
    const int L = level();
    if (!day::inTable(L)) return;
    checkpoints[L].show();
    startRoutine(oppendoor1(L));
}

engine::Routine GameManager2::oppendoor1(int L) {
    setVehicleAnimator(false, false);
    playSound(day::kDoorSound);
    co_await engine::wait(2);
    black_p.show();
    passengerGroup(day::kBoardingGroups, L).hide();
    setDrivingCamera(true);
    mainrcc_cam.show();
    ui.show();
    setVehicleDrag(day::kDrivingDrag);
    const day::ArrowSwitch arrows = day::kBoardingArrows[L];
    if (arrows.hidden >= 0) directionarrows[arrows.hidden].hide();
    directionarrows[arrows.shown].show();
    if (ObjectRef seated = vehicleChild(day::kSeatedHolder)) seated->child(0).show();
    co_await engine::wait(0.5);
    black_p.hide();
    traffic[L].show();
}

void GameManager2::dooropenfun() {
    stopAllRoutines();  // ends the in-level interstitial loop
    addcount.hide();
    dooropen.hide();
    extraob[10].show();
    playSound(day::kDoorChime);
    if (ObjectRef seated = vehicleChild(day::kSeatedHolder)) seated->child(0).hide();
    if (day::inTable(level())) passengerGroup(day::kAlightingGroups, level()).show();
    setVehicleAnimator(true, true);
    playSound(day::kDoorSound);
    stopEngine();
    invoke("complete", kCompleteAfterDropOff);
}
