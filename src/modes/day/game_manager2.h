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
#include "kit/control_buttons.h"
#include "modes/common/level_controller_fields.h"
#include "modes/common/level_panels.h"
#include "modes/common/sky_and_cruise_fields.h"

// The controller of the day city scene "Gameplay2". It builds the level picked
// on the day level screen with the vehicle picked in the garage, plays the
// level's opening shot, then runs the passenger script: drive to the stop,
// board, drive to the destination, drop off, finish. The vehicle's `Player2`
// raises the events on the road through this class's fields; the results,
// the in-level interstitial loop and the driving aids are operations here.
class GameManager2 : public engine::Component,
                     public kit::AutoplayLevel,
                     public modes::LevelControllerFields,
                     public modes::SkyAndCruiseFields {
    COACHLINE_COMPONENT(GameManager2)
  public:
    using ObjectList = engine::LayoutList<engine::GameObject>;
    using ObjectRef = engine::Ref<engine::GameObject>;
    using SoundList = engine::LayoutList<engine::AudioSource>;
    using TextRef = engine::Ref<engine::Text>;

    ObjectList pickpos, Level_cams, extraob, instructionpanel, cutscenes, traffic, checkpoints,
        destinationpoint, walkpeople, idlepeople, directionarrows, mainfloorcity, positions, elanbuttons;

    ObjectRef mainrcc_cam, v_panel, ratepanel, rewardpanel, black_p, addcount, panelanim, skpbtn, enginebtn,
        btn2x, dooropen, pickdooropen, pickdoorclose, mobiledrag, directionlight;

    TextRef rewardlevelcoins, rewardtotalcoins, timeTaken, passengertext, policetext;
    engine::LayoutList<engine::Text> alltextspassengers;

    SoundList gamemusic, alltextsounds;

    int Audio = 0;   // the next passenger complaint
    int myTime = 0;  // whole seconds since the scene started

    // The intro.
    void ShowTime();
    void skipfun();
    void Animation2XSpeed(float speedScale);

    // Passengers.
    void pickdooropenfun();
    void pickdoorclosefun();
    void dooropenfun();

    // Results and the ways out.
    void complete();
    void rewardfun();
    void rateus();
    void rateuslater();
    void fail();
    void Pause();
    void resume();
    void restart();
    void next();
    void home();
    void Gamerestart();
    void claimreward() {}
    void coinsdouble() {}

    // Driving aids.
    void enginebtnfun();
    void InterAd();
    void daysky();
    void Eveningsky();
    void badalsky();
    void horn();
    void horn2();
    void horn3();
    void horn4();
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
    void dragon();
    void dragoff();
    void fogon();
    void fogoff();
    void racedabao();
    void racechoro();

    // Shared with the vehicle's triggers.
    int level() const;
    ObjectRef vehicle() const;
    engine::Ref<engine::Rigidbody> vehicleBody() const;
    ObjectRef vehicleChild(int index) const;
    void setDrivingCamera(bool on);
    void playSound(int index);
    void stopSound(int index);
    void setVehicleDrag(float drag);
    // The kit's engine toggle, only while the engine runs: a second fail or a
    // drop-off after a fail must not start it again.
    void stopEngine();
    // "m:ss" style results time of `myTime`: two-digit minutes and seconds.
    static std::string formatTime(int seconds);

    kit::LevelOutcome autoplayOutcome() const override;
    // `routes`, per level: the autoplay's legs of waypoints, to the stop, on from
    // the stop, and on the jump's level on from the landing.
    std::vector<ObjectRef> autoplayRoute() const override;
    std::vector<std::string> autoplayControls() const override;

    static void describe(engine::Layout<GameManager2>& l);

  protected:
    void start() override;

  private:
    void adjustGraphicsToMemory();
    void setChaseCamera();
    void runIntro();
    void announce(int number);
    void setSky(int index);
    void setVehicleAnimator(bool enabled, bool open);
    ObjectRef passengerGroup(int holder, int level) const;
    void payLevel();
    void showPay();
    modes::LevelPay pay_;

    engine::Routine closecam(int level);
    engine::Routine showinterstitaldelay();
    engine::Routine oppendoor();
    engine::Routine oppendoor1(int level);
    engine::Routine closevictory();
    engine::Routine rateusRoutine();
    engine::Routine resumeRoutine();
    engine::Routine restartRoutine();
    engine::Routine nextRoutine();
    engine::Routine closeppp();
};
