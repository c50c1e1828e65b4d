/*
 * Turns a placement request into a call on AdsController or MaxMediation, or drops it. A request
 * first passes allowed(), which checks that this object is live, then the kill switch, then the
 * placement's remote flag. Interstitials share interstitial(), while banners, app-open and
 * rewarded ads find their target themselves afterwards. Flags are fetched from
 * FirebaseRemoteConfigHandler at each request, so a changed remote value counts from the next one.
 * A missing collaborator is logged and the request ends there.
 */
#include "ads/callads.h"
#include "engine/run_context.h"

#include "ads/ad_text.h"
#include "ads/ads_controller.h"
#include "ads/max_mediation.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "services/firebase_remote_config_handler.h"

engine::Ref<callads> callads::Instance() {
    // The scenes are searched only while the reference is empty; a search that finds nothing is
    // repeated at the next call.
    if (!_instance) _instance = engine::SceneManager::findObjectOfType<callads>();
    return _instance;
}

callads& callads::Placements() {
    if (callads* live = Instance().get()) return *live;
    return engine::detachedStandIn<callads>();
}

void callads::describe(engine::Layout<callads>& l) {
    l.field(COACHLINE_FIELD(callads, adcontroller));
    l.field(COACHLINE_FIELD(callads, maxmediation));
    l.op("level_restart_inter", &callads::level_restart_inter);
    l.op("level_pause_inter", &callads::level_pause_inter);
    l.op("gameplay_inter", &callads::gameplay_inter);
    l.op("gameplay_loading_inter", &callads::gameplay_loading_inter);
    l.op("level_start_loading_inter", &callads::level_start_loading_inter);
    l.op("level_complete_inter", &callads::level_complete_inter);
    l.op("level_fail_inter", &callads::level_fail_inter);
    l.op("level_next_inter", &callads::level_next_inter);
    l.op("mainmenu_inter", &callads::mainmenu_inter);
    l.op("mode_inter", &callads::mode_inter);
    l.op("daily_reward_inter", &callads::daily_reward_inter);
    l.op("show_extra_inter", &callads::show_extra_inter);
    l.op("show_simple_inter", &callads::show_simple_inter);
    l.op("show_top_banner", &callads::show_top_banner);
    l.op("hide_top_banner", &callads::hide_top_banner);
    l.op("show_bottom_left", &callads::show_bottom_left);
    l.op("hide_bottom_left", &callads::hide_bottom_left);
    l.op("can_show_appopen", &callads::can_show_appopen);
    l.op("can_show_appopen_at_start", &callads::can_show_appopen_at_start);
}

void callads::start() {
    appopen_count = 0;
}

bool callads::GetBoolConfig(const std::string& key) {
    auto handler = FirebaseRemoteConfigHandler::Instance;
    // Without a handler each key reads as false: a placement with a flag is off, while one that
    // passes nullptr goes ahead, since disable_all_ads reads as false too.
    if (!handler) {
        engine::Log::error("callads: there is no FirebaseRemoteConfigHandler; \"" + key + "\" reads as off");
        return false;
    }
    // " True " counts as on, while "1" or "yes" counts as off.
    return ads::lowerCased(ads::trimmed(handler->GetRemoteDataValueByString(key))) == "true";
}

bool callads::reachable(const char* placement) const {
    if (isLive()) return true;
    engine::Log::error(std::string("callads.") + placement +
                       ": there is no callads object in the loaded scenes; no ad is requested");
    return false;
}

bool callads::allowed(const char* placement, const char* flag) const {
    // Tested first, so that a detached object stops here without reading a flag.
    if (!reachable(placement)) return false;
    if (GetBoolConfig("disable_all_ads")) return false;
    return flag == nullptr || GetBoolConfig(flag);
}

engine::Ref<AdsController> callads::controller() const {
    // The reference held by this object wins over the global instance, which is only the fallback.
    if (adcontroller) return adcontroller;
    if (!AdsController::Instance)
        engine::Log::error("callads: there is no AdsController; the banner request is skipped");
    return AdsController::Instance;
}

engine::Ref<MaxMediation> callads::mediation() const {
    if (maxmediation) return maxmediation;
    // An absent controller gives an empty reference, so the one check below covers both a missing
    // controller and a controller without an adapter.
    engine::Ref<MaxMediation> adapter =
        AdsController::Instance ? AdsController::Instance->_maxMediation : engine::Ref<MaxMediation>();
    if (!adapter) engine::Log::error("callads: there is no MaxMediation; the app-open request is skipped");
    return adapter;
}

// The placement name serves only the log lines; what is read remotely is the flag, and the two may
// differ.
void callads::interstitial(const char* placement, const char* flag) {
    if (!allowed(placement, flag)) return;
    if (!AdsController::Instance) {
        engine::Log::error(std::string("callads.") + placement +
                           ": there is no AdsController; no ad is requested");
        return;
    }
    // This goes to the global instance and not through controller(), so the adcontroller field has
    // no effect on interstitials.
    AdsController::Instance->ShowInterstitialAd_Max();
}

void callads::level_restart_inter() {
    interstitial("level_restart_inter", "level_restart_inter");
}
void callads::level_pause_inter() {
    interstitial("level_pause_inter", "level_pause_inter");
}
void callads::gameplay_inter() {
    interstitial("gameplay_inter", "gameplay_inter");
}
void callads::gameplay_loading_inter() {
    interstitial("gameplay_loading_inter", "gameplay_loading_inter");
}
void callads::level_start_loading_inter() {
    interstitial("level_start_loading_inter", "level_start_loading_inter");
}
void callads::level_complete_inter() {
    interstitial("level_complete_inter", "level_complete_inter");
}
void callads::level_fail_inter() {
    interstitial("level_fail_inter", "level_fail_inter");
}
void callads::level_next_inter() {
    interstitial("level_next_inter", "level_next_inter");
}
void callads::mainmenu_inter() {
    interstitial("mainmenu_inter", "mainmenu_inter");
}
void callads::mode_inter() {
    interstitial("mode_inter", "mode_inter");
}
void callads::daily_reward_inter() {
    // The remote key has a capital D, unlike the placement name; keys are passed to the handler
    // unchanged.
    interstitial("daily_reward_inter", "Daily_reward_inter");
}
void callads::show_extra_inter() {
    interstitial("show_extra_inter", "Enable_Extra_Interstitials");
}
void callads::show_simple_inter() {
    interstitial("show_simple_inter", nullptr);
}

void callads::show_top_banner() {
    // Two flags govern this placement, so allowed() gets none and settles only liveness and the
    // kill switch.
    if (!allowed("show_top_banner", nullptr)) return;
    // Slot 0 goes with the top-left flag and slot 1 with the top-right one. They are tested
    // independently, so one call may request both, one or neither.
    if (GetBoolConfig("Show_banner_top_left"))
        if (auto c = controller()) c->ShowBannerAd_Max(0);
    if (GetBoolConfig("Show_banner_top_right"))
        if (auto c = controller()) c->ShowBannerAd_Max(1);
}

void callads::hide_top_banner() {
    if (!allowed("hide_top_banner", nullptr)) return;
    if (GetBoolConfig("Show_banner_top_left"))
        if (auto c = controller()) c->HideBannerAd_Max(0);
    if (GetBoolConfig("Show_banner_top_right"))
        if (auto c = controller()) c->HideBannerAd_Max(1);
}

void callads::show_bottom_left() {
    if (!allowed("show_bottom_left", "Show_banner_bottom_left")) return;
    // BottomLeftBannerPanel comes here at each enable, so slot 2 can be asked to show again while
    // it is already showing.
    if (auto c = controller()) c->ShowBannerAd_Max(2);
}

void callads::hide_bottom_left() {
    if (!allowed("hide_bottom_left", "Show_banner_bottom_left")) return;
    if (auto c = controller()) c->HideBannerAd_Max(2);
}

void callads::can_show_appopen() {
    if (!allowed("can_show_appopen", "show_appopen_after_interstitial")) return;
    if (auto m = mediation()) m->ShowAdIfReady();
}

void callads::can_show_appopen_at_start() {
    if (!allowed("can_show_appopen_at_start", "show_appopen_at_start")) return;
    if (auto m = mediation()) m->ShowAdIfReady();
}

void callads::show_rewarded_ad(std::function<void()> reward, std::function<void()> failed) {
    if (!allowed("show_rewarded_ad", "Enable_Rewarded_Ads")) return;
    // A missing controller also ends the request without running either callback, so a caller must
    // not wait for one of them.
    if (!AdsController::Instance) {
        engine::Log::error("callads.show_rewarded_ad: there is no AdsController; no ad is requested");
        return;
    }
    // Both callbacks are moved out here and must not be used after this line.
    AdsController::Instance->ShowRewardedAd_Max(std::move(reward), std::move(failed));
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(callads::_instance);
