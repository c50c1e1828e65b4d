/*
 * Runs the level-selection screens from one body of code, with each screen's rule table choosing
 * the steps. At start it turns saved flags into playable buttons and badges. A pick then stores
 * the level index and leads to the driving scene, either directly after a delay or by way of the
 * weather panel. Early opening is a side path: an ad grant saves an unlock flag, which the next
 * start() reads back. Delays run as routines or as named invokes of Next_Scene.
 */
#include "menus/level_selection_screen.h"

#include <algorithm>

#include "ads/callads.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "menus/no_connection.h"
#include "menus/screen_setup.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

namespace {
constexpr float kLoadedProgress = 0.9f;  // where a background load holds until activation
constexpr int kAdBadge = 0;
constexpr int kSecondBadge = 1;
}  // namespace

// A progress of 0.45 fills half the bar and 0.9 fills it; the clamp keeps later values, up to 1,
// from overfilling it.
float LevelSelectionScreen::progressFill(float progress) {
    return std::clamp(progress / kLoadedProgress, 0.0f, 1.0f);
}

// The order of the passes matters: the first puts ad badges on unfinished levels, and the later
// ones take badges off and must have the last word.
void LevelSelectionScreen::start() {
    const LevelScreenRules& r = rules();
    menus::prepareSelectionScreen();
    totalcoins->text = std::to_string(coins::balance());
    if (r.playsLevelSound) levelsound->play();
    if (r.coverAtStart) {
        loading_p.show();
        startRoutine(coverTheStart());
    }
    // Ad-badge pass: with rewarded ads switched on, every level not yet
    // reached can be played after an ad, so its button takes the ad badge.
    if (r.adBadgePass && callads::GetBoolConfig("Enable_Rewarded_Ads")) {
        for (int j = 0; j < LevelButton.size(); ++j) {
            if (keys::isFlagSet(r.completionKey(j))) continue;
            setInteractable(j);
            badge(j, kAdBadge).show();
            badge(j, kSecondBadge).hide();
        }
    }
    // Completion pass: the level before entry j was finished.
    for (int j = 0; j < LevelButton.size(); ++j) {
        // Skips rather than stops, so a gap in the finished levels does not keep later ones shut.
        if (!keys::isFlagSet(r.completionKey(j))) continue;
        setInteractable(j);
        badge(j, kAdBadge).hide();
    }
    // Unlock pass: levels opened early through an ad lose their first badge and
    // stay playable, even once rewarded ads are switched off or on the older
    // route screen, which shares the keys but runs no ad-badge pass.
    if (r.unlockKey) {
        for (int n = kFirstEarlyLevel; n <= kLastEarlyLevel; ++n) {
            if (!keys::isFlagSet(r.unlockKey(n))) continue;
            // Level 2 maps to entry 0 and level 10 to entry 8.
            const int entry = n - kFirstEarlyLevel;
            badge(entry, kAdBadge).hide();
            // badge() has already logged a missing entry, so the range test keeps
            // setInteractable() from indexing it again.
            if (LevelButton.inRange(entry)) setInteractable(entry);
        }
    }
}

engine::Routine LevelSelectionScreen::coverTheStart() {
    co_await engine::wait(2);
    co_await engine::wait(2);
    loading_p.hide();
}

// Gives an empty Ref when the entry is out of range or holds no object. Callers chain show() or
// hide() onto the result without testing it.
engine::Ref<engine::GameObject> LevelSelectionScreen::badge(int entry, int child) const {
    if (!LevelButton.inRange(entry)) {
        (void)LevelButton[entry];  // logs the missing entry by field and index
        return {};
    }
    engine::Ref<engine::GameObject> button = LevelButton[entry];
    if (!button) return {};
    return button->child(child);
}

void LevelSelectionScreen::setInteractable(int entry) {
    engine::Ref<engine::GameObject> button = LevelButton[entry];
    if (!button) return;
    auto widget = button->get<engine::Button>();
    if (!widget) {
        engine::Log::error(std::string(typeName()) + ".LevelButton: element " + std::to_string(entry) +
                           " (\"" + button->name() + "\") has no Button; it stays as laid out");
        return;
    }
    widget->interactable = true;
}

void LevelSelectionScreen::SelectLevel(int LevelS) {
    engine::Time::setTimeScale(1);
    // Stored before the branches, so the index is in place whichever path reaches the driving
    // scene.
    levelNo() = LevelS;
    const LevelScreenRules& r = rules();
    switch (r.pick) {
        case LevelScreenRules::Pick::CoverThenWeather:
            start_loading_p.show();
            startRoutine(bringTheWeatherPanel(false));
            break;
        case LevelScreenRules::Pick::CoverInRoutineThenWeather:
            startRoutine(bringTheWeatherPanel(true));
            break;
        case LevelScreenRules::Pick::DriveAfterADelay:
            loading_p.show();
            menus::setMasterVolume(r.pickVolume);
            // The same string is used by cancelInvoke() in Next_Scene(), so the two must change
            // together.
            invoke("Next_Scene", static_cast<float>(r.driveDelay));
            break;
        case LevelScreenRules::Pick::WeatherAtOnce:
            weatherpanel.show();
            break;
    }
}

// showCover is false when SelectLevel() has already shown the cover. The ad placement is called at
// 2 s, while the cover is up, and the weather panel follows at 4 s.
engine::Routine LevelSelectionScreen::bringTheWeatherPanel(bool showCover) {
    if (showCover) start_loading_p.show();
    co_await engine::wait(2);
    callads::Placements().level_start_loading_inter();
    co_await engine::wait(2);
    start_loading_p.hide();
    weatherpanel.show();
}

void LevelSelectionScreen::Dayweather() {
    chooseWeather(keys::kWeatherDay);
}
void LevelSelectionScreen::Nightweather() {
    chooseWeather(keys::kWeatherNight);
}
void LevelSelectionScreen::Rainweather() {
    chooseWeather(keys::kWeatherRain);
}

// The key is written before any load or delayed drive starts, so the driving scene finds the new
// choice when it reads it.
void LevelSelectionScreen::chooseWeather(std::string_view weather) {
    // The driving scene reads the key as a number and sets each level's own weather.
    engine::Prefs::setString(keys::kWeather, weather);
    loading_p.show();
    const LevelScreenRules& r = rules();
    switch (r.weather) {
        case LevelScreenRules::WeatherStep::BackgroundLoad:
            startRoutine(loadInBackground());
            break;
        case LevelScreenRules::WeatherStep::BackgroundLoadAndDelayedDrive:
            startRoutine(loadInBackground());
            invoke("Next_Scene", static_cast<float>(r.driveDelay));
            break;
        case LevelScreenRules::WeatherStep::DelayedDrive:
            invoke("Next_Scene", static_cast<float>(r.driveDelay));
            break;
        case LevelScreenRules::WeatherStep::None:
            break;
    }
}

engine::Routine LevelSelectionScreen::loadInBackground() {
    auto& scenes = engine::Engine::current().scenes();
    const std::string_view scene = rules().drivingScene;
    auto load = scenes.loadAsync(scene);
    // An unknown scene ends the routine here, before the load handle is used.
    if (scenes.buildIndexOf(scene) < 0) co_return;  // logged by the scene manager
    // Holding activation back lets the bar reach full before the scene changes. The loop must
    // release it at 0.9, because progress waits there and isDone() would otherwise stay false.
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        fillImage->fillAmount = progressFill(load->progress());
        if (load->progress() >= kLoadedProgress) {
            fillImage->fillAmount = 1;
            load->allowSceneActivation = true;
        }
        // Hands control back once per pass; without it the loop would hold up the frame it is
        // waiting on.
        co_await engine::nextFrame();
    }
}

// A level already unlocked returns at once, and an offline device gets the notice whatever the
// rule. Only then does the rule count: RewardedAd asks for an ad, NoticeWhenOffline has nothing
// more to do.
void LevelSelectionScreen::openEarly(int levelNumber) {
    const LevelScreenRules& r = rules();
    if (keys::isFlagSet(r.unlockKey(levelNumber))) return;
    if (!engine::Engine::current().device().online()) {
        startRoutine(menus::showNoConnectionNotice(internetpanel));
        return;
    }
    if (r.earlyOpen == LevelScreenRules::EarlyOpen::RewardedAd) {
        // The callbacks hold this reference instead of the bare pointer, so they can test whether
        // the screen still exists when the ad ends.
        engine::Ref<LevelSelectionScreen> self(*this);
        // The level is opened once the ad grants it, even when this screen is gone by then.
        const std::string unlockKey = r.unlockKey ? r.unlockKey(levelNumber) : std::string();
        callads::Placements().show_rewarded_ad(
            [self, levelNumber, unlockKey] {
                if (self) {
                    self.get()->claim(levelNumber);
                } else if (!unlockKey.empty()) {
                    // Only the flag is saved here; the unlock pass of the next start() updates the
                    // button and its badge.
                    keys::setFlag(unlockKey);
                }
            },
            [self] {
                if (self) self.get()->notclaim();
            });
    }
}

// Saves the flag, then repeats for one button what the unlock pass does for all of them, so the
// level opens without reloading the screen. Level 7, for example, updates entry 5.
void LevelSelectionScreen::claim(int levelNumber) {
    keys::setFlag(rules().unlockKey(levelNumber));
    const int entry = levelNumber - kFirstEarlyLevel;
    badge(entry, kAdBadge).hide();
    if (LevelButton.inRange(entry)) setInteractable(entry);
}

void LevelSelectionScreen::notclaim() {
    startRoutine(menus::showNoConnectionNotice(internetpanel));
}

void LevelSelectionScreen::Next_Scene() {
    // Next_Scene is also bound as an operation; a direct call drops the pending delayed one so
    // that it does not load the scene again.
    cancelInvoke("Next_Scene");
    menus::loadScene(rules().drivingScene);
}

void LevelSelectionScreen::Back() {
    menus::loadScene(scenes::kMode);
}
