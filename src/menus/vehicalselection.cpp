/*
 * Runs the bus garage on top of GarageScreen. start() resets the choice, marks bus 0 as owned and
 * then calls SetVehicle(). The trial and the coin reward follow one pattern: check the connection,
 * then hand show_rewarded_ad two callbacks, one for the reward and one for going without it. The
 * choice itself lives in the static _index, so it outlasts the scene load that leaves the garage.
 */
#include "menus/vehicalselection.h"
#include "engine/run_context.h"

#include "ads/callads.h"
#include "engine/engine.h"
#include "menus/coin_rewards.h"
#include "menus/graphics_by_memory.h"
#include "menus/no_connection.h"
#include "menus/screen_setup.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

std::string Vehicalselection::ownershipKey(int vehicle) const {
    return keys::vehicle(vehicle);
}

void Vehicalselection::start() {
    menus::chooseGraphicsByMemory(directionlight, menus::kGarageAmbientGrey);
    menus::prepareSelectionScreen();
    // Index and ownership flag are both set before SetVehicle() runs, so it starts from bus 0 even
    // if another was picked last time.
    _index = 0;
    keys::setFlag(keys::vehicle(0));  // the first bus is always the player's
    startRoutine(startTheShow());
    SetVehicle();
}

// Held back by a short wait, so that start() has finished before the showcase appears.
engine::Routine Vehicalselection::startTheShow() {
    co_await engine::wait(0.001);
    mainsound->play();
    playerswitchcontrollerscript.show();
}

void Vehicalselection::trailbtnfun() {
    if (!engine::Engine::current().device().online()) {
        startRoutine(menus::showNoConnectionNotice(internetpaenl));
        return;
    }
    // A Ref instead of a bare `this`: the ad may end after this screen is gone, and the callbacks
    // can test for that.
    engine::Ref<Vehicalselection> self(*this);
    callads::Placements().show_rewarded_ad(
        [self] {
            if (self) self->startRoutine(self->claimnew());
        },
        [self] {
            if (self) self->notclaim();
        });
}

engine::Routine Vehicalselection::claimnew() {
    // The trial saves nothing: the bus stays unowned, but _index points at
    // it, so the next drive takes it.
    co_await engine::wait(0.05);
    // Leaves the shown bus with the select button in place of buy and trial.
    buyButton.hide();
    trailbtn.hide();
    selectButton.show();
}

void Vehicalselection::coinsdouble() {
    if (!engine::Engine::current().device().online()) {
        startRoutine(menus::showNoConnectionNotice(internetpaenl));
        return;
    }
    engine::Ref<Vehicalselection> self(*this);
    // The coins are the player's once the ad grants them, even when this screen is gone by then.
    callads::Placements().show_rewarded_ad(
        [self] {
            menus::grantRewardedCoins();
            if (self) self->startRoutine(menus::showRewardPanel(self->rewardpanel));
        },
        [self] {
            if (self) self->notclaim();
        });
}

// Gives the same coins and panel as the rewarded branch of coinsdouble(), without showing an ad.
void Vehicalselection::claim() {
    menus::grantRewardedCoins();
    startRoutine(menus::showRewardPanel(rewardpanel));
}

// Also the second callback of both ads, so this notice can appear while the device is online.
void Vehicalselection::notclaim() {
    startRoutine(menus::showNoConnectionNotice(internetpaenl));
}

void Vehicalselection::freecoins(int coins) {
    // The widgets are passed by position, so their order has to match what payFreeCoins takes.
    startRoutine(menus::payFreeCoins({rewardcoins, golads, rewardpanel, totalCoins}, coins));
}

// Passes nothing on to the mode scene; the choice stays in _index.
void Vehicalselection::SelectVehicle() {
    menus::loadScene(scenes::kMode);
}
void Vehicalselection::CarrierMode() {
    menus::loadScene(scenes::kLevel);
}
void Vehicalselection::Back() {
    menus::loadScene(scenes::kMainMenu);
}

void Vehicalselection::describe(engine::Layout<Vehicalselection>& l) {
    using C = Vehicalselection;
    describeGarage(l);
    // Inherited from GarageScreen but bound here, as the offroad garage does not bind it.
    l.field(COACHLINE_FIELD(C, trailbtn));
    l.field(COACHLINE_FIELD(C, rewardpanel));
    l.field(COACHLINE_FIELD(C, rewardcoins));
    l.field(COACHLINE_FIELD(C, golads));
    l.field(COACHLINE_FIELD(C, internetpaenl));
    l.field(COACHLINE_FIELD(C, directionlight));
    l.field(COACHLINE_FIELD(C, playerswitchcontrollerscript));
    l.field(COACHLINE_FIELD(C, mainsound));
    l.op("trailbtnfun", &C::trailbtnfun);
    l.op("claimnew", &C::claimnew);
    l.op("coinsdouble", &C::coinsdouble);
    l.op("claim", &C::claim);
    l.op("notclaim", &C::notclaim);
    l.op("freecoins", &C::freecoins);
    l.op("SelectVehicle", &C::SelectVehicle);
    l.op("CarrierMode", &C::CarrierMode);
    l.op("Back", &C::Back);
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(Vehicalselection::_index);
