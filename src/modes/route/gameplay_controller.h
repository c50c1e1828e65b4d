#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/material.h"
#include "engine/material_field.h"
#include "engine/rigidbody.h"
#include "engine/widgets.h"
#include "kit/autoplay_level.h"
#include "modes/common/level_controller_fields.h"

// The controller of the route mode's driving scene "Gameplay offroad New".
// It builds the level picked on the route level screen with the bus picked
// in the garage, fits the graphics to the device, plays the level's intro
// shot and hands the level to the player, on foot or at the wheel. Then the
// level is a passenger script: drive to the stop, let the passengers board,
// drive to the destination, let them off, finish. The bus's trigger
// component raises the events on the road; the results and the ways out of
// the level are operations of this class too.
class GameplayController : public engine::Component,
                           public kit::AutoplayLevel,
                           public modes::LevelControllerFields {
    COACHLINE_COMPONENT(GameplayController)
  public:
    using ObjectList = engine::LayoutList<engine::GameObject>;
    using ObjectRef = engine::Ref<engine::GameObject>;

    // The level.
    ObjectList Level_cams;
    ObjectList extraob;
    ObjectList busposition;
    ObjectList bustrigger;
    ObjectList cutscene;
    ObjectList indicatorselect;
    ObjectList idlepeople;
    ObjectList directionarrows;
    ObjectList stoppoint;
    ObjectList manposition;

    // Cameras and panels.
    ObjectRef mainrcccam;
    ObjectRef rcccanvas;
    ObjectRef moviePanel;
    ObjectRef msgBx;
    ObjectRef Anime2XButton;
    ObjectRef addloadingpannel2;
    ObjectRef nointernetPanel;
    ObjectRef simpleman;
    ObjectRef simplemancontroller;
    ObjectRef directionlight;
    ObjectRef enginebtn;
    ObjectRef addcount;
    ObjectRef fastbtn;
    ObjectRef pickdooropen;
    ObjectRef pickdoorclose;
    ObjectRef dooropen;
    ObjectRef PickPassengersPanel;
    ObjectRef SuccessPanel;
    ObjectRef NocionsPanel;
    ObjectRef black_p;
    ObjectRef mobiledrag;
    ObjectRef right;
    ObjectRef left;
    ObjectRef straight;
    ObjectRef coinsbtn;

    engine::LayoutList<engine::AudioSource> crashvoices;
    engine::LayoutList<std::shared_ptr<engine::Material>> skyboxesmat;  // day, evening, cloudy

    int Audio = 0;  // the next crash voice and emoji
    bool isLeftSelected = false;
    bool isRightSelected = false;
    bool isTestingLevel = false;
    int LevelNumber = 0;
    bool isTestingBus = false;
    int BusNumber = 0;

    // Results.
    ObjectRef pause_Ad_Panel;
    ObjectRef rewardpanel;
    ObjectRef rewardPanelComplete;
    engine::Ref<engine::Text> failtotalcoins;

    // The intro.
    void StartGamePlay();
    void SkipAnimatin();
    void Animation2XSpeed(float speedScale);

    // Driving.
    void enginebtnfun();
    void InterAd();
    void ToggleIndicatorleft();
    void ToggleIndicatorright();
    void showIndicators();
    void horn1();
    void horn2();
    void horn3();
    void horn4();
    void speed1x();
    void speed2x();
    void speed3x();
    void dragon();
    void dragoff();
    void soundon();
    void soundoff();
    void daysky();
    void Eveningsky();
    void badalsky();
    void snowsky();

    // Passengers.
    void pickdooropenfun();
    void pickdoorclosefun();
    void pickPassengersButton(int i);
    void pickPassengersFun();
    void dooropenfun();

    // Results and the ways out of the level.
    void complete();
    void fail();
    void Pause();
    void resume();
    void restart();
    void next();
    void home();
    void CoRoutinePlayer(std::string RoutineName);
    void coinsdoublefun();
    void claimRewardCompletaion();
    void interstialAdcallFunc();
    void coinsdouble() {}
    void claimreward() {}

    // The first object named exactly `name` among `parent` and everything
    // below it, hidden objects included, depth first; empty when none is.
    static ObjectRef FindNestedChildByName(const ObjectRef& parent, std::string_view name);

    // The current level and bus, as the selection fields say.
    int level() const;
    ObjectRef bus() const;
    engine::Ref<engine::Rigidbody> busBody() const;
    void setDrivingCamera(bool on);
    void playSound(int index);

    // The autoplay's view of the level.
    kit::LevelOutcome autoplayOutcome() const override;
    // `routes`, per level: child 0 is the way to the stop, child 1 from the stop
    // to the destination, each a list of waypoints.
    std::vector<ObjectRef> autoplayRoute() const override;
    std::vector<std::string> autoplayControls() const override;
    ObjectRef autoplayWalker() const override;
    ObjectRef autoplayBoardingPoint() const override;

    static void describe(engine::Layout<GameplayController>& l);

  protected:
    void start() override;

  private:
    void adjustGraphicsToMemory();
    void setChaseCamera();
    void introEndStep(int level, bool skipped);
    void hideIntroOverlays();
    ObjectRef busChild(int index) const;
    ObjectRef passengerGroup(int holder, int level) const;
    void setBusDrag(float drag);
    void setDoorsOpen(bool open);
    void setBusAnimatorEnabled(bool enabled);
    void setSky(int index);

    engine::Routine closecam(int level);
    engine::Routine skipRoutine(int level);
    engine::Routine noConnectionNotice();
    engine::Routine showinterstitaldelay();
    engine::Routine oppendoor();
    engine::Routine oppendoor1(int level);
    engine::Routine pickAfterAd();
    engine::Routine notEnoughCoins();
    engine::Routine pickUpRoutine(int level);

    engine::Routine completeRoutine();
    engine::Routine failRoutine();
    engine::Routine resumeRoutine();
    engine::Routine restartRoutine();
    engine::Routine nextRoutine();
    engine::Routine delayRestart();
    engine::Routine delayNextAd();
    engine::Routine delayHomeAd();
    engine::Routine pauseAdCoRoutine();
    engine::Routine coinsBonusRoutine();
    engine::Routine claimRoutine();
    engine::Routine interstitialRoutine();

    bool passengersBoarded_ = false;                    // the second leg of the route is being driven
    mutable std::vector<std::string> offeredControls_;  // the autoplay's buttons shown on its last look
};
