#pragma once

#include <functional>
#include <string>

#include "engine/game_object.h"

class AdsController;
class MaxMediation;

// The one place that decides whether an ad may be shown now. Every screen
// asks for ads by placement; each placement reads the kill switch
// "disable_all_ads" and then its own remote flag at every call, and forwards
// an allowed request at once. Placements count, cap and time nothing: the
// callers pace themselves.
class callads : public engine::Component {
    COACHLINE_COMPONENT(callads)
  public:
    static inline engine::Ref<callads> _instance;
    // The cached placements object, or the one found in the loaded scenes when the cache is empty.
    static engine::Ref<callads> Instance();
    // What every request goes to: the placements of the loaded scenes, or where there are none a
    // detached object (a fresh one each time) whose every request logs that no ad is requested.
    static callads& Placements();

    engine::Ref<AdsController> adcontroller;  // empty: the live AdsController
    engine::Ref<MaxMediation> maxmediation;   // empty: the live controller's mediation adapter
    int inter_count = 0;                      // not consulted
    int appopen_count = 0;                    // not consulted
    int reward_count = 0;                     // not consulted

    // On exactly when the remote text for `key`, trimmed and lower-cased, is "true".
    static bool GetBoolConfig(const std::string& key);

    void level_restart_inter();
    void level_pause_inter();
    void gameplay_inter();
    void gameplay_loading_inter();
    void level_start_loading_inter();
    void level_complete_inter();
    void level_fail_inter();
    void level_next_inter();
    void mainmenu_inter();
    void mode_inter();
    void daily_reward_inter();
    void show_extra_inter();
    void show_simple_inter();

    void show_top_banner();
    void hide_top_banner();
    void show_bottom_left();
    void hide_bottom_left();

    void can_show_appopen();
    void can_show_appopen_at_start();

    // Runs at most one of the two callbacks, and neither when the placement is off (AdsController has the
    // rules).
    void show_rewarded_ad(std::function<void()> reward, std::function<void()> failed = nullptr);

    static void describe(engine::Layout<callads>& l);

  protected:
    void start() override;

  private:
    // False, with one line, when this is not a placements object of the running game.
    bool reachable(const char* placement) const;
    // Kill switch first; then the placement's own flag (none for show_simple_inter).
    bool allowed(const char* placement, const char* flag) const;
    void interstitial(const char* placement, const char* flag);
    engine::Ref<AdsController> controller() const;
    engine::Ref<MaxMediation> mediation() const;
};
