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

// The controller of the race scene "GameplayRace". It shows the level picked
// on the race level screen with the vehicle picked in the garage, plays the
// level's intro shot and start countdown, then lets the opponents go (a race)
// or starts the clock (a time trial). The player's vehicle (PlayerRace) and
// the finish zone (RaceFinish) report how the level ends; results, panels,
// the weather buttons and the driving aids are its operations.
class GameManagerRace : public engine::Component, public kit::AutoplayLevel {
    COACHLINE_COMPONENT(GameManagerRace)
  public:
    using ObjectList = engine::LayoutList<engine::GameObject>;
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    ObjectList levels;
    ObjectList startpos;
    ObjectList Players;  // one vehicle per garage index
    ObjectList Level_cams;
    ObjectList destinationcam;
    ObjectList enemybus;  // the opponents of every level
    ObjectList skyboxobjects;
    // Per level, the player's line from the start to the finish (for the autoplay).
    ObjectList routes;

    ObjectRef ui;
    ObjectRef rcc_cam;
    ObjectRef completepanel;
    ObjectRef pause_p;
    ObjectRef fail_p;
    ObjectRef v_panel;
    ObjectRef addloadingpannel;
    ObjectRef loseimg;
    ObjectRef counting;
    ObjectRef skipbtn;  // shown over the intro shot
    ObjectRef Timerimage;
    ObjectRef cermony;
    ObjectRef cruizebtn;
    ObjectRef racebtn;
    TextRef levelcoins;
    TextRef totalcoins;
    TextRef countdownText;

    engine::LayoutList<engine::AudioSource> allsounds;
    engine::LayoutList<std::shared_ptr<engine::Material>> skyboxesmat;  // day, evening, rainy

    float countdownTime = 20;  // seconds left in a time trial
    bool Timerisrunning = false;
    int Audio = 0;  // picked at start; nothing in this mode reads it

    // Ends the intro shot now; the countdown and the start follow as they would have.
    void SkipIntro();

    // Results.
    void complete();
    void fail();

    // Panels.
    void Pause();
    void resume();
    void next();
    void restart();
    void Gamerestart();
    void home();

    // Weather and driving aids.
    void daysky();
    void Eveningsky();
    void badalsky();
    void horn();
    void speed1x();
    void speed2x();
    void speed3x();
    void Cruze();
    void Cruzeoff();
    void soundon();
    void soundoff();

    // For the vehicle's and the finish zone's scripts.
    int level() const;
    ObjectRef vehicle() const;
    void setDrivingCamera(bool on);
    void playSound(int index);
    void setCruise(bool on);
    // Once the level is won or lost, later arrivals and the clock change nothing.
    enum class Result { Racing, Won, Lost };
    Result result() const { return result_; }
    void decide(Result result) { result_ = result; }

    kit::LevelOutcome autoplayOutcome() const override;
    std::vector<ObjectRef> autoplayRoute() const override;
    float autoplaySpeed() const override;
    std::optional<kit::RaceStanding> raceStanding() const override;

    static void describe(engine::Layout<GameManagerRace>& l);

  protected:
    void start() override;

  private:
    void adjustGraphicsToMemory();
    void startIntro();
    void releaseOpponents();
    void setSky(int index);

    engine::Routine cam1();
    engine::Routine countdown();
    engine::Routine closevictory();
    engine::Routine nextDelay();

    Result result_ = Result::Racing;
    bool introSkipped_ = false;
};
