#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/material.h"
#include "engine/material_field.h"
#include "engine/rigidbody.h"
#include "engine/widgets.h"
#include "kit/autoplay_level.h"
#include "modes/common/level_buttons.h"
#include "modes/common/level_panels.h"
#include "modes/common/sky_and_cruise_fields.h"

// The controller of the parking scene "Gameplayparking". It shows the level
// picked on the parking level screen with the vehicle picked in the garage,
// fits the graphics to the device and sets the level's sky; the vehicle's
// Playerparking reports the bay. Results, rewards, panels, the weather
// buttons and the driving aids are its operations, bound to the buttons.
// Sound on and off, resume and home are the shared modes::LevelButtons.
class GameManagerParking : public engine::Component,
                           public kit::AutoplayLevel,
                           public modes::LevelButtons,
                           public modes::SkyAndCruiseFields {
    COACHLINE_COMPONENT(GameManagerParking)
  public:
    using ObjectList = engine::LayoutList<engine::GameObject>;
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    ObjectList mainfloorcity;
    ObjectList elanbuttons;

    ObjectRef v_panel;
    ObjectRef ratepanel;
    ObjectRef rewardpanel;
    ObjectRef directionlight;
    TextRef rewardlevelcoins;
    TextRef rewardtotalcoins;

    int Audio = 0;  // picked at start; nothing in this mode reads it

    // Results.
    void complete();
    void rateus();
    void rateuslater();
    void rewardfun();
    void coinsdouble() {}
    void fail();

    // Panels.
    void Pause();
    void next();
    void restart();
    void Gamerestart();

    // Weather and driving aids.
    void daysky();
    void Eveningsky();
    void badalsky();
    void horn();
    void horn2();
    void speed1x();
    void speed2x();
    void speed3x();
    void Cruze();
    void Cruzeoff();
    void elan1();
    void elan2();
    void elan3();
    void elan4();
    void elan5();

    int level() const;
    ObjectRef vehicle() const;
    void setDrivingCamera(bool on);
    void playSound(int index);

    kit::LevelOutcome autoplayOutcome() const override;
    // `routes`, per level: the waypoints from the start into the bay.
    std::vector<ObjectRef> autoplayRoute() const override;
    std::vector<std::string> autoplayControls() const override;
    float autoplaySpeed() const override { return 20; }

    static void describe(engine::Layout<GameManagerParking>& l);

  protected:
    void start() override;

  private:
    void adjustGraphicsToMemory();
    void applyLevelSky();
    void setSky(int index);
    void announce(int number);
    void creditCompletion();
    void showPay();
    modes::LevelPay pay_;
    void setCruise(bool on);

    engine::Routine closevictory();
    engine::Routine rateusDelay();
    engine::Routine gamerestartDelay();
    engine::Routine nextDelay();
};
