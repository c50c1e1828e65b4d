/*
 * Browses a row of vehicles, shows price or ownership for the selected one, and sells it for
 * coins. Left(), Right() and Buy() all end in SetVehicle(), which redraws the screen from the
 * current index, the ownership flag and the balance.
 */
#include "menus/garage_screen.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/saved_keys.h"

bool GarageScreen::hasVehicles() const {
    if (!Vehicle.empty()) return true;
    engine::Log::error(std::string(typeName()) + ".Vehicle: the garage has no vehicles laid out");
    return false;
}

bool GarageScreen::owned() const {
    return keys::isFlagSet(ownershipKey(index()));
}

void GarageScreen::Left() {
    if (!hasVehicles()) return;
    // A reference, so assigning to it moves the selection that SetVehicle() reads. With 4
    // vehicles, stepping left from 0 gives 3.
    int& i = index();
    i = i <= 0 ? Vehicle.size() - 1 : i - 1;
    SetVehicle();
}

void GarageScreen::Right() {
    if (!hasVehicles()) return;
    int& i = index();
    i = i >= Vehicle.size() - 1 ? 0 : i + 1;
    SetVehicle();
}

void GarageScreen::SetVehicle() {
    const int i = index();
    if (owned()) {
        price->text = "Owned";
        buyButton.hide();
        trailbtn.hide();
        selectButton.show();
    } else {
        price->text = "$ " + std::to_string(VehiclePrice[i]);
        buyButton.show();
        trailbtn.show();
        selectButton.hide();
    }
    totalCoins->text = std::to_string(coins::balance());
    showDetails(i);
    // Must come before the show below, or the selected model would be hidden too.
    if (hidesOtherModels()) DisableAllVehicles();
    Vehicle[i].show();
}

void GarageScreen::showDetails(int vehicle) {
    // A garage laid out without the plate shows its models and prices alone.
    if (!details) return;
    std::string words;
    if (VehicleName.inRange(vehicle)) words = VehicleName[vehicle];
    // Name and speed are checked separately, so a list shorter than Vehicle just drops its line.
    if (VehicleTopSpeed.inRange(vehicle)) {
        if (!words.empty()) words += "\n";
        words += "Top speed " + std::to_string(VehicleTopSpeed[vehicle]) + " km/h";
    }
    details->text = words;
}

void GarageScreen::Buy() {
    const int i = index();
    if (!owned()) {
        if (!VehiclePrice.inRange(i)) {
            // A vehicle without a price is never sold for nothing.
            (void)VehiclePrice[i];
        } else if (coins::debit(VehiclePrice[i])) {
            // Set only after the debit succeeds, so a refused payment leaves the vehicle unowned.
            keys::setFlag(ownershipKey(i));
            Panel[kBoughtPanel].show();
        } else {
            Panel[kTooFewCoinsPanel].show();
        }
    }
    // Redraws after every outcome, so a purchase swaps the buy button for select at once.
    SetVehicle();
}

void GarageScreen::Ok() {
    Panel[kBoughtPanel].hide();
    Panel[kTooFewCoinsPanel].hide();
}

void GarageScreen::coinsdoublegarage() {
    if (!engine::Engine::current().device().online()) return;
    coins::credit(kGarageCoins);
    engine::Log::info("ok");
}

void GarageScreen::DisableAllVehicles() {
    for (const auto& model : Vehicle) model.hide();
}

void GarageScreen::fixedUpdate() {
    // Repeated each physics step so that coins credited elsewhere show up without a call to
    // SetVehicle().
    totalCoins->text = std::to_string(coins::balance());
}
