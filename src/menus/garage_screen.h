#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/widgets.h"

// What both garages share: one model per vehicle with its price, stepping
// left and right with wrap-around, buying with coins and the two message
// panels (entry 0: bought; entry 1: not enough coins).
class GarageScreen : public engine::Component {
  public:
    static constexpr int kBoughtPanel = 0;
    static constexpr int kTooFewCoinsPanel = 1;
    static constexpr int kGarageCoins = 1000;

    engine::LayoutList<engine::GameObject> Vehicle;
    engine::LayoutList<int> VehiclePrice;
    // The showroom's plate under the turning model: each vehicle's name and top speed (km/h).
    engine::LayoutList<std::string> VehicleName;
    engine::LayoutList<int> VehicleTopSpeed;
    engine::Ref<engine::Text> details;
    engine::LayoutList<engine::GameObject> Panel;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> totalCoins;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> selectButton;
    engine::Ref<engine::GameObject> trailbtn;  // the bus garage's try-once control

    void Left();
    void Right();
    void Buy();
    void Ok();
    void coinsdoublegarage();
    void DisableAllVehicles();
    // Shows the current vehicle with its name, top speed, price or "Owned" and the controls that go with it.
    void SetVehicle();

    virtual int& index() const = 0;
    virtual std::string ownershipKey(int vehicle) const = 0;
    bool owned() const;

  protected:
    void fixedUpdate() override;
    // The second garage hides every model before it shows the current one.
    virtual bool hidesOtherModels() const = 0;

    template <class T>
    static void describeGarage(engine::Layout<T>& l);

  private:
    bool hasVehicles() const;
    void showDetails(int vehicle);
};

template <class T>
void GarageScreen::describeGarage(engine::Layout<T>& l) {
    using G = GarageScreen;
    l.field(COACHLINE_FIELD(G, Vehicle)).atLeast(1);
    l.field(COACHLINE_FIELD(G, VehiclePrice)).atLeast(1);
    l.field(COACHLINE_FIELD(G, Panel)).atLeast(2);
    l.field(COACHLINE_FIELD(G, VehicleName));
    l.field(COACHLINE_FIELD(G, VehicleTopSpeed));
    l.field(COACHLINE_FIELD(G, details));
    l.field(COACHLINE_FIELD(G, price));
    l.field(COACHLINE_FIELD(G, totalCoins));
    l.field(COACHLINE_FIELD(G, buyButton));
    l.field(COACHLINE_FIELD(G, selectButton));
    l.op("Left", &G::Left);
    l.op("Right", &G::Right);
    l.op("Buy", &G::Buy);
    l.op("Ok", &G::Ok);
    l.op("coinsdoublegarage", &G::coinsdoublegarage);
    l.op("DisableAllVehicles", &G::DisableAllVehicles);
    l.op("SetVehicle", &G::SetVehicle);
}
