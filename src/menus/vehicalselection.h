#pragma once

#include "engine/audio.h"
#include "engine/camera.h"
#include "menus/garage_screen.h"

// The bus garage ("Garage"): step through the buses, buy one, try a locked
// one once after a rewarded ad, earn coins, and drive off with the shown bus.
class Vehicalselection : public GarageScreen {
    COACHLINE_COMPONENT(Vehicalselection)
  public:
    // The current bus, an index into every driving scene's bus list. Reset
    // to 0 whenever the garage opens; never saved.
    static inline int _index = 0;

    engine::Ref<engine::GameObject> rewardpanel;
    engine::Ref<engine::Text> rewardcoins;
    engine::Ref<engine::GameObject> golads;
    engine::Ref<engine::GameObject> internetpaenl;
    engine::Ref<engine::Light> directionlight;
    engine::Ref<engine::GameObject> playerswitchcontrollerscript;
    engine::Ref<engine::AudioSource> mainsound;

    void trailbtnfun();
    engine::Routine claimnew();
    void coinsdouble();
    void claim();
    void notclaim();
    void freecoins(int coins);
    void SelectVehicle();
    void CarrierMode();
    void Back();

    int& index() const override { return _index; }
    std::string ownershipKey(int vehicle) const override;

    static void describe(engine::Layout<Vehicalselection>& l);

  protected:
    void start() override;
    bool hidesOtherModels() const override { return false; }

  private:
    engine::Routine startTheShow();
};
