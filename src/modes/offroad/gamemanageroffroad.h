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

// The controller of the offroad scene "GameplayOffroad". It shows the route
// level picked on the level screen with the vehicle picked in the garage,
// fits the graphics to the device and runs the level's set-up and intro: on
// most levels passengers board while the intro holds the vehicle, its wheel
// colliders off. The vehicle's Playeroffroad raises the events on the road;
// results, panels, the weather buttons and the driving aids are operations
// of this class, bound to the buttons.
// Sound on and off, resume and home are the shared modes::LevelButtons.
class Gamemanageroffroad : public engine::Component,
                           public kit::AutoplayLevel,
                           public modes::LevelButtons,
                           public modes::SkyAndCruiseFields {
    COACHLINE_COMPONENT(Gamemanageroffroad)
  public:
    using ObjectList = engine::LayoutList<engine::GameObject>;
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    // The level.
    ObjectList Level_cams;
    ObjectList destinationcam;
    ObjectList busposition;
    ObjectList extraob;
    ObjectList instructionpanel;
    ObjectList checkpoints;
    ObjectList ballons;
    ObjectList Traffic;
    ObjectList idlepeople;
    ObjectList walkpeople;
    ObjectList directionarrows;
    ObjectList destinationpoint;
    ObjectList elanbuttons;

    ObjectRef skipbtn;
    ObjectRef fogbtn;
    ObjectRef directionlight;
    ObjectRef v_panel;
    ObjectRef ratepanel;
    ObjectRef rewardpanel;

    TextRef rewardlevelcoins;
    TextRef rewardtotalcoins;
    TextRef timeTaken;
    TextRef passengertext;
    engine::LayoutList<engine::Text> alltextspassengers;

    engine::LayoutList<engine::AudioSource> gamemusic;
    engine::LayoutList<engine::AudioSource> alltextsounds;

    int Audio = 0;   // the next passenger complaint
    int myTime = 0;  // whole seconds since the scene started

    // The intro and the clock.
    void skipbtnfun();
    void ShowTime();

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
    void snowsky();
    void fogon();
    void fogoff();
    void horn();
    void horn2();
    void speed1x();
    void speed2x();
    void speed3x();
    void Cruze();
    void Cruzeoff();
    void racedabao();
    void racechoro();
    void elan1();
    void elan2();
    void elan3();
    void elan4();
    void elan5();

    // Shared with the vehicle's trigger component.
    int level() const;
    ObjectRef vehicle() const;
    engine::Ref<engine::Rigidbody> vehicleBody() const;
    ObjectRef vehicleChild(int index) const;
    void setDrivingCamera(bool on);
    void playSound(int index);
    void stopSound(int index);
    void setVehicleDrag(float drag);
    void setSky(int index);
    // The vehicle's wheel colliders, switched off while an intro holds it.
    void setWheels(bool on);
    bool wheelsOn() const;
    // Passengers p walk from the stop into the vehicle through its doors.
    engine::Routine boarding(int people);
    // The vehicle's doors: the animator on, "open" set, the door sound.
    void swingDoors(bool open);
    // Hides the controls, the driving camera and the level's traffic.
    void hold();
    // A stop's passengers are aboard: the autoplay drives the next leg.
    void stopBoarded() { legsDone_ += 1; }
    static bool memoryAbove(int megabytes);

    kit::LevelOutcome autoplayOutcome() const override;
    // `routes`, per level: the legs the autoplay drives, to the stop (where a
    // level has one), then on to the destination; each a list of waypoints.
    std::vector<ObjectRef> autoplayRoute() const override;
    std::vector<std::string> autoplayControls() const override;
    float autoplaySpeed() const override { return 30; }

    static void describe(engine::Layout<Gamemanageroffroad>& l);

  protected:
    void start() override;

  private:
    void adjustGraphicsToMemory();
    void setUpLevel(int level);
    void snowSky();
    void fog();
    void showLevelExtras(int level, int memoryMB);
    void endIntro(int level, int camera);
    void setCruise(bool on);
    void announce(int number);
    void payRating();
    void showPay();
    modes::LevelPay pay_;

    engine::Routine intro0();
    engine::Routine intro1();
    engine::Routine intro2();
    engine::Routine intro3();
    engine::Routine introBoarding(int level, int camera, float wait, int people);
    engine::Routine trafficRoutine();
    engine::Routine closevictory();
    engine::Routine rateusDelay();
    engine::Routine restartDelay();
    engine::Routine nextDelay();
    engine::Routine closeppp();

    int legsDone_ = 0;
};
