#pragma once

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/routine.h"
#include "engine/widgets.h"

// The hub after the daily reward: balance, name and picture, the way to the
// garage, profile and daily reward, settings, the seven-step coin counter,
// free coins, store links and exit.
class MainMenu : public engine::Component {
    COACHLINE_COMPONENT(MainMenu)
  public:
    static constexpr int kProfilePictures = 10;
    static constexpr int kCounterSteps = 7;  // pays 50, 100 … 350, then starts again

    engine::Ref<engine::Text> totalCoins;
    engine::Ref<engine::Text> loadname;
    engine::LayoutList<engine::GameObject> profilepics;
    engine::Ref<engine::GameObject> seting_panel;
    engine::Ref<engine::GameObject> exitpanel;
    engine::Ref<engine::GameObject> textpanel;
    static constexpr double kProfileSavedSeconds = 2;
    engine::Ref<engine::GameObject> rewardpanel;
    engine::Ref<engine::Text> rewardcoins;
    engine::Ref<engine::GameObject> golads;
    engine::Ref<engine::GameObject> netpanel;
    engine::Ref<engine::GameObject> loadingpanel;
    engine::Ref<engine::AudioSource> playsound;
    engine::Ref<engine::AudioSource> gamesound;
    int count = 0;  // the menu's copy of the saved "count"

    void play();
    void Garadge();
    void loadprofile();
    void loaddailyreward();
    void seting();
    void setingclose();
    void exitpanelopen();
    void exitpanelclose();
    void quit();
    void setcontrolsarrow();
    void setcontrolsStearing();
    void setcontrolsTilt();
    void SoundOn();
    void SoundOff();
    void profileok();
    void Dailyreward();
    void coinsdouble();
    void claim();
    void notclaim();
    void freecoins(int coins);
    void rateus();
    void more();
    // Share and review live on the start-up scene; the menu hands the press on to them.
    void share();
    void review();
    void privacy();
    void constructionadd();
    void Addbtn();

    static void describe(engine::Layout<MainMenu>& l);

  protected:
    void start() override;
    void fixedUpdate() override;
    void update() override;

  private:
    engine::Routine openingSequence();
    engine::Routine confirmProfile();
    engine::Routine openOtherGameAfterAWait();
};
