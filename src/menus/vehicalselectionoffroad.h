#pragma once

#include "menus/garage_screen.h"

// The second, simpler garage: its own vehicles and ownership keys; no
// driving scene reads its choice.
class Vehicalselectionoffroad : public GarageScreen {
    COACHLINE_COMPONENT(Vehicalselectionoffroad)
  public:
    static inline int _index = 0;  // reset to 0 when the garage opens; never saved

    engine::Ref<engine::GameObject> addpanel;

    void SelectVehicle();
    void Back();

    int& index() const override { return _index; }
    std::string ownershipKey(int vehicle) const override;

    static void describe(engine::Layout<Vehicalselectionoffroad>& l);

  protected:
    void start() override;
    bool hidesOtherModels() const override { return true; }

  private:
    engine::Routine coverTheStart();
};
