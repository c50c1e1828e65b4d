/*
 * Runs the second garage on the same GarageScreen base, with its own index and ownership keys and
 * no ad calls. start() resets the choice, marks vehicle 0 as owned and covers the screen with a
 * panel while SetVehicle() runs.
 */
#include "menus/vehicalselectionoffroad.h"
#include "engine/run_context.h"

#include "menus/screen_setup.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

// With separate keys, owning a bus in the other garage does not unlock the vehicle of the same
// number here.
std::string Vehicalselectionoffroad::ownershipKey(int vehicle) const {
    return keys::vehicleOffroad(vehicle);
}

void Vehicalselectionoffroad::start() {
    menus::prepareSelectionScreen();
    _index = 0;
    keys::setFlag(keys::vehicleOffroad(0));
    addpanel.show();
    startRoutine(coverTheStart());
    SetVehicle();
}

// The panel stays up for 2 + 4 = 6 seconds.
engine::Routine Vehicalselectionoffroad::coverTheStart() {
    co_await engine::wait(2);
    co_await engine::wait(4);
    addpanel.hide();
}

void Vehicalselectionoffroad::SelectVehicle() {
    menus::loadScene(scenes::kLevel);
}
void Vehicalselectionoffroad::Back() {
    menus::loadScene(scenes::kMode);
}

void Vehicalselectionoffroad::describe(engine::Layout<Vehicalselectionoffroad>& l) {
    describeGarage(l);
    l.field(COACHLINE_FIELD(Vehicalselectionoffroad, addpanel));
    l.op("SelectVehicle", &Vehicalselectionoffroad::SelectVehicle);
    l.op("Back", &Vehicalselectionoffroad::Back);
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(Vehicalselectionoffroad::_index);
