#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/routine.h"
#include "engine/widgets.h"

// How one level screen goes about its work; the route screen is the full
// form and the others leave steps out or do them differently.
struct LevelScreenRules {
    // How a locked level may be opened early from its ad badge.
    enum class EarlyOpen { RewardedAd, NoticeWhenOffline, None };
    // What picking a level does.
    enum class Pick {
        CoverThenWeather,           // show the start cover, then a routine brings the weather panel
        CoverInRoutineThenWeather,  // the same, the routine showing the cover itself
        DriveAfterADelay,           // the loading panel, a master volume, and the drive after a delay
        WeatherAtOnce,
    };
    // What choosing the weather does after the text is written and the loading panel shown.
    enum class WeatherStep { BackgroundLoad, BackgroundLoadAndDelayedDrive, DelayedDrive, None };

    std::string (*completionKey)(int levelIndex);  // the previous level of entry j was finished
    std::string (*unlockKey)(int levelNumber);     // null: no early opening and no unlock pass
    EarlyOpen earlyOpen;
    bool adBadgePass;
    bool playsLevelSound;
    bool coverAtStart;  // the loading panel over the first 4 s
    Pick pick;
    float pickVolume;   // master volume set by DriveAfterADelay
    double driveDelay;  // seconds before Next_Scene where a step delays the drive
    WeatherStep weather;
    std::string_view drivingScene;
};

// What every level-selection screen shares: entry j of `LevelButton` is the
// button of level index j + 1 (level number j + 2); level 1 is always open
// and has a button of its own. Child 0 and child 1 of a button are its
// badges. The screens only ever make buttons interactable and hide or show
// badges.
class LevelSelectionScreen : public engine::Component {
  public:
    static constexpr int kFirstEarlyLevel = 2;
    static constexpr int kLastEarlyLevel = 10;

    engine::LayoutList<engine::GameObject> LevelButton;
    engine::Ref<engine::Text> totalcoins;
    engine::Ref<engine::GameObject> loading_p;
    engine::Ref<engine::GameObject> internetpanel;
    engine::Ref<engine::GameObject> weatherpanel;
    engine::Ref<engine::GameObject> start_loading_p;
    engine::Ref<engine::AudioSource> levelsound;
    engine::Ref<engine::Image> fillImage;

    void SelectLevel(int LevelS);
    void Dayweather();
    void Nightweather();
    void Rainweather();
    void notclaim();
    void Next_Scene();
    void Back();
    // Level2 … Level10 and claim2 … claim10.
    template <int N>
    void LevelN() {
        openEarly(N);
    }
    template <int N>
    void claimN() {
        claim(N);
    }

    // The bar of the background load: progress runs to 0.9 while the scene
    // loads, so the bar shows progress ÷ 0.9, within 0…1.
    static float progressFill(float progress);

    virtual const LevelScreenRules& rules() const = 0;
    virtual int& levelNo() = 0;

  protected:
    void start() override;

    template <class T>
    static void describeScreen(engine::Layout<T>& l);

  private:
    template <class T, int... N>
    static void describeEarlyOpening(engine::Layout<T>& l, std::integer_sequence<int, N...>);

    void openEarly(int levelNumber);
    void claim(int levelNumber);
    void chooseWeather(std::string_view weather);
    void setInteractable(int entry);
    engine::Ref<engine::GameObject> badge(int entry, int child) const;
    engine::Routine coverTheStart();
    engine::Routine bringTheWeatherPanel(bool showCover);
    engine::Routine loadInBackground();
};

template <class T, int... N>
void LevelSelectionScreen::describeEarlyOpening(engine::Layout<T>& l, std::integer_sequence<int, N...>) {
    (l.op("Level" + std::to_string(N + kFirstEarlyLevel),
          &LevelSelectionScreen::LevelN<N + kFirstEarlyLevel>),
     ...);
    (l.op("claim" + std::to_string(N + kFirstEarlyLevel),
          &LevelSelectionScreen::claimN<N + kFirstEarlyLevel>),
     ...);
    l.op("notclaim", &LevelSelectionScreen::notclaim);
}

// Each screen binds only the fields and operations it has.
template <class T>
void LevelSelectionScreen::describeScreen(engine::Layout<T>& l) {
    using S = LevelSelectionScreen;
    const LevelScreenRules& rules = T::kRules;
    l.field(COACHLINE_FIELD(S, LevelButton));
    l.field(COACHLINE_FIELD(S, totalcoins));
    l.field(COACHLINE_FIELD(S, loading_p));
    if (rules.earlyOpen != LevelScreenRules::EarlyOpen::None) l.field(COACHLINE_FIELD(S, internetpanel));
    if (rules.weather != LevelScreenRules::WeatherStep::None) l.field(COACHLINE_FIELD(S, weatherpanel));
    const bool loadsInBackground =
        rules.weather == LevelScreenRules::WeatherStep::BackgroundLoad ||
        rules.weather == LevelScreenRules::WeatherStep::BackgroundLoadAndDelayedDrive;
    if (loadsInBackground) {
        l.field(COACHLINE_FIELD(S, start_loading_p));
        l.field(COACHLINE_FIELD(S, levelsound));
        l.field(COACHLINE_FIELD(S, fillImage));
    }
    l.op("SelectLevel", &S::SelectLevel);
    if (rules.weather != LevelScreenRules::WeatherStep::None) {
        l.op("Dayweather", &S::Dayweather);
        l.op("Nightweather", &S::Nightweather);
        l.op("Rainweather", &S::Rainweather);
    }
    if (rules.earlyOpen != LevelScreenRules::EarlyOpen::None)
        describeEarlyOpening(l, std::make_integer_sequence<int, kLastEarlyLevel - kFirstEarlyLevel + 1>());
    l.op("Next_Scene", &S::Next_Scene);
    l.op("Back", &S::Back);
}
