// The passenger script of the route level: boarding at the stop through the
// door buttons or the pick-up panel, and the drop-off at the destination.
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "kit/vehicle_controller.h"
#include "modes/route/gameplay_controller.h"
#include "modes/route/route_ads.h"
#include "modes/route/route_bus.h"
#include "modes/route/route_levels.h"
#include "shell/saved_keys.h"

namespace {

constexpr int kPickUpPrice = 500;
// Seconds the doors stay open for boarding; the player may speed it up.
constexpr float kBoardingTime = 40;
// Counted from the drop-off; complete() then adds its own waits before the panel shows.
constexpr float kCompleteAfterDropOff = 10;

// Any saved value other than 0 counts as muted; with nothing saved the default decides.
bool musicMuted() {
    return engine::Prefs::getInt(keys::kMusicMute, keys::kMusicMuteDefault) != 0;
}

}  // namespace

// ---- Door buttons ----

void GameplayController::pickdooropenfun() {
    pickdooropen.hide();
    const int L = level();
    if (route::inTable(L)) {
        idlepeople[L].hide();
        setDrivingCamera(false);
        passengerGroup(route::kBoardingGroups, L).show();
    }
    startRoutine(oppendoor());
}

// The arrow and the close button come only after the 40 seconds, so the doors cannot be closed
// through pickdoorclose before boarding is over.
engine::Routine GameplayController::oppendoor() {
    fastbtn.show();
    co_await engine::wait(0.5);
    setBusAnimatorEnabled(true);
    setDoorsOpen(true);
    playSound(route::kDoorSound);
    co_await engine::wait(kBoardingTime);
    directionarrows[level()].show();
    pickdoorclose.show();
    fastbtn.hide();
    // Undoes a speed-up from fastbtn, which would otherwise carry on into the drive.
    engine::Time::setTimeScale(1);
}

void GameplayController::pickdoorclosefun() {
    pickdoorclose.hide();
    // The level is passed by value, so the routine keeps the same index across its waits.
    if (route::inTable(level())) startRoutine(oppendoor1(level()));
}

// Back to driving; the driving music stays as the stop left it.
engine::Routine GameplayController::oppendoor1(int L) {
    setDoorsOpen(false);
    playSound(route::kDoorSound);
    co_await engine::wait(2);
    // The black cover hides the swap from the stop view to the driving view; it lifts half a
    // second after everything is in place.
    black_p.show();
    passengerGroup(route::kBoardingGroups, L).hide();
    if (L == 3) extraob[2].hide();
    setDrivingCamera(true);
    mainrcccam.show();
    ui.show();
    // The stop zone braked the bus with drag 10; at 0.01 it can roll again.
    setBusDrag(route::kDrivingDrag);
    directionarrows[L].show();
    if (ObjectRef seated = busChild(route::kSeatedHolder)) seated->child(0).show();
    passengersBoarded_ = true;
    co_await engine::wait(0.5);
    black_p.hide();
}

// ---- Pick-up panel ----

void GameplayController::pickPassengersButton(int i) {
    // Index 0 boards after an ad and costs no coins; any other index pays 500, and a refused debit
    // shows a short notice and boards nobody.
    if (i == 0) {
        startRoutine(pickAfterAd());
        return;
    }
    if (!coins::debit(kPickUpPrice)) {
        startRoutine(notEnoughCoins());
        return;
    }
    pickPassengersFun();
}

engine::Routine GameplayController::pickAfterAd() {
    addloadingpannel2.show();
    co_await engine::wait(2);
    route::ads::show_simple_inter();
    addloadingpannel2.hide();
    // Boarding starts whether or not an ad was shown, since nothing reports back.
    pickPassengersFun();
}

engine::Routine GameplayController::notEnoughCoins() {
    NocionsPanel.show();
    co_await engine::wait(1);
    NocionsPanel.hide();
}

void GameplayController::pickPassengersFun() {
    startRoutine(pickUpRoutine(level()));
}

// Runs 2 + 3 + 7 + 2 = 14 seconds on levels 0 to 4 and 7 seconds on level 5, which has no walking
// group.
engine::Routine GameplayController::pickUpRoutine(int L) {
    PickPassengersPanel.hide();
    SuccessPanel.show();
    co_await engine::wait(2);

    SuccessPanel.hide();
    setDrivingCamera(false);
    if (ObjectRef groups = busChild(route::kBoardingGroups)) groups->child(0).show();
    setBusAnimatorEnabled(true);
    setDoorsOpen(true);
    playSound(route::kDoorSound);
    co_await engine::wait(3);

    playSound(route::kBoardingSound);
    // Level 2 gives bus child 1 and level 3 gives child 6; level 5 gives nothing, so its idle
    // people are not hidden here.
    if (auto shownChild = route::pickUpBusChild(L)) {
        idlepeople[L].hide();
        ObjectRef walking = busChild(*shownChild);
        walking.show();
        co_await engine::wait(7);
        walking.hide();
        if (L == 3) extraob[2].hide();
    }

    busChild(route::kDropOffView).show();
    playSound(route::kDoorSound);
    setDoorsOpen(false);
    co_await engine::wait(2);

    setBusAnimatorEnabled(false);
    busChild(route::kBoardingGroups).hide();
    setDrivingCamera(true);
    ui.show();
    setBusDrag(route::kDrivingDrag);
    directionarrows[L].show();
    passengersBoarded_ = true;
    // The stop zone paused the music, so it has to be started again here, unless the player muted
    // it.
    if (!musicMuted()) playSound(route::kDrivingMusic);
}

// ---- Drop-off ----

void GameplayController::dooropenfun() {
    // Has to come before anything new is started; a boarding routine of this controller that is
    // still waiting ends here too.
    stopAllRoutines();  // ends the in-level interstitial loop
    addcount.hide();
    dooropen.hide();
    extraob[5].show();
    playSound(route::kDestinationChime);
    const int L = level();
    if (route::inTable(L)) {
        // The seated passengers vanish as the alighting group appears, so the same people are not
        // seen twice.
        if (ObjectRef seated = busChild(route::kSeatedHolder)) seated->child(0).hide();
        passengerGroup(route::kAlightingGroups, L).show();
    }
    setBusAnimatorEnabled(true);
    setDoorsOpen(true);
    playSound(route::kDoorSound);
    // The engine runs while the bus drives, so the toggle stops it.
    kit::PlayerVehicle::killOrStartEngine();
    // The method is named by a string, so a rename of complete() has to reach this line.
    invoke("complete", kCompleteAfterDropOff);
}
