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
#include "modes/common/sky_and_cruise_fields.h"

// The controller of the race scene "GameplayRace". It shows the level picked
// on the race level screen with the vehicle picked in the garage, plays the
// level's intro shot and start countdown, then lets the opponents go (a race)
// or starts the clock (a time trial). The player's vehicle (PlayerRace) and
// the finish zone (RaceFinish) report how the level ends; results, panels,
// the weather buttons and the driving aids are its operations.
// Sound on and off, resume and home are the shared modes::LevelButtons.
class GameManagerRace : public engine::Component,
                        public kit::AutoplayLevel,
                        public modes::LevelButtons,
                        public modes::SkyAndCruiseFields {
    COACHLINE_COMPONENT(GameManagerRace)
  public:
    using ObjectList = engine::LayoutList<engine::GameObject>;
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    ObjectList Level_cams;
    ObjectList destinationcam;
    ObjectList enemybus;  // the opponents of every level

    ObjectRef v_panel;
    ObjectRef loseimg;
    ObjectRef counting;
    ObjectRef skipbtn;  // shown over the intro shot
    ObjectRef Timerimage;
    ObjectRef cermony;
    TextRef countdownText;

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
    void next();
    void restart();
    void Gamerestart();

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
    // `routes`, per level: the player's line from the start to the finish.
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
