/*
 * Passes ad requests from placements and layouts to one mediation adapter, and adds what surrounds
 * a request: the check that an adapter is set, the choice between showing an ad and loading one, a
 * countdown on a panel, and a walk over the network priority list. The countdown variants start a
 * routine whose last step calls one of the direct or priority methods. The adapter's ready flags
 * are read again at each step, because a load may finish in between. awake settles which instance
 * is kept, while onEnable and onDisable tie the return of the banners to the adapter's closed
 * event.
 */
#include "ads/ads_controller.h"
#include "engine/run_context.h"

#include "ads/max_mediation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "platform/settings.h"
#include "services/print_status.h"

namespace {

// Operations of two ad networks the game does not use; a layout may still bind them.
constexpr const char* kOtherNetworkOperations[] = {
    "ShowBanner_Admob",
    "HideBanner_Admob",
    "DestroyBanner_Admob",
    "ShowBannerAd_Admob",
    "HideBannerAd_Admob",
    "DestroyBannerAd_Admob",
    "HideAllBanners_Admob",
    "ShowInterstitial_Admob",
    "ShowInterstitial_Loading_Admob",
    "ShowInterstitialAd_Admob",
    "ShowInterstitialAd_Loading_Admob",
    "ShowRewardedAd_Admob",
    "ShowRewarded_Loading_Admob",
    "ShowRewardedAd_Loading_Admob",
    "ShowRewardedInterstitialAd_Admob",
    "ShowRewardedInterstitial_Loading_Admob",
    "ShowBanner_UnityAds",
    "HideBanner_UnityAds",
    "DestroyBanner_UnityAds",
    "ShowBannerAd_UnityAds",
    "HideBannerAd_UnityAds",
    "DestroyBannerAd_UnityAds",
    "HideAllBanners_UnityAds",
    "ShowInterstitial_UnityAds",
    "ShowInterstitial_Loading_UnityAds",
    "ShowInterstitialAd_UnityAds",
    "ShowInterstitialAd_Loading_UnityAds",
    "ShowRewardedAd_UnityAds",
    "ShowRewarded_Loading_UnityAds",
    "ShowRewardedAd_Loading_UnityAds",
    "ShowDebugger_Max",
    "Test_ShowReward_Admob",
    "Test_ShowRewardLoading_Admob",
    "Test_ShowRewardInter_Admob",
    "Test_ShowRewardInterLoading_Admob",
    "Test_ShowReward_UnityAds",
    "Test_ShowRewardedAd_Loading_UnityAds",
};

// Calling an empty std::function throws, and callers here pass nullptr for callbacks they do not
// need.
void callIfSet(const AdsController::Callback& callback) {
    if (callback) callback();
}

}  // namespace

// Layouts bind to these strings, so a method may be renamed but its string must stay as it is, odd
// spellings such as "Insterstitial" included.
void AdsController::describe(engine::Layout<AdsController>& l) {
    l.field(COACHLINE_FIELD(AdsController, _maxMediation));
    l.field(COACHLINE_FIELD(AdsController, isAdMobActive));
    l.field(COACHLINE_FIELD(AdsController, isUnityAdsActive));
    l.field(COACHLINE_FIELD(AdsController, isMaxActive));
    l.field(COACHLINE_FIELD(AdsController, adPriority));
    l.field(COACHLINE_FIELD(AdsController, _LoadingAdStuff));
    l.field(COACHLINE_FIELD(AdsController, BlackBackgroundImage));
    l.op("ShowInterstitialAd_Max", &AdsController::ShowInterstitialAd_Max);
    l.op("ShowBannerAd_Max", &AdsController::ShowBannerAd_Max);
    l.op("HideBannerAd_Max", &AdsController::HideBannerAd_Max);
    l.op("DestroyBanner_Max", &AdsController::DestroyBanner_Max);
    l.op("HideAllBanners_Max", &AdsController::HideAllBanners_Max);
    l.op("HideAllBanners_ALL", &AdsController::HideAllBanners_ALL);
    l.op("ShowInterstitialAd_Loading_Max", &AdsController::ShowInterstitialAd_Loading_Max);
    l.op("ShowInterstitialAd_All", &AdsController::ShowInterstitialAd_All);
    l.op("ShowInterstitialAd_Loading_All", &AdsController::ShowInterstitialAd_Loading_All);
    l.op("HideActiveBanners_All", &AdsController::HideActiveBanners_All);
    l.op("ShowActiveBanners_All", &AdsController::ShowActiveBanners_All);
    l.op("scenechange", &AdsController::scenechange);
    l.op("Test_ShowReward_Max", &AdsController::Test_ShowReward_Max);
    l.op("Test_ShowRewardedAd_Loading_Max", &AdsController::Test_ShowRewardedAd_Loading_Max);
    l.op("Test_ShowRewardedInsterstitialAd_Max", &AdsController::Test_ShowRewardedInsterstitialAd_Max);
    l.op("Test_ShowReward_All", &AdsController::Test_ShowReward_All);
    l.op("Test_ShowRewardedAd_Loading_All", &AdsController::Test_ShowRewardedAd_Loading_All);
    l.op("Test_ShowRewardedInsterstitialAd_All", &AdsController::Test_ShowRewardedInsterstitialAd_All);
    l.op("Test_Reward", &AdsController::Test_Reward);
    l.op("Test_Reward_Max", &AdsController::Test_Reward_Max);
    l.op("Test_Reward_All", &AdsController::Test_Reward_All);
    l.op("Test_Reward_UnityAds", &AdsController::Test_Reward_UnityAds);
    // All these names lead to one empty method, so a layout that binds them still finds an
    // operation.
    for (const char* name : kOtherNetworkOperations) l.op(name, &AdsController::noEffect);
}

void AdsController::awake() {
    // The first controller to wake becomes the shared one, and a later one destroys its own
    // object.
    if (!Instance) {
        Instance = *this;
        // Only an object without a parent is marked to outlive scene changes.
        if (!object().parent()) engine::Engine::current().scenes().markPersistent(object());
    } else {
        object().destroy();
    }
    // This also runs for a duplicate, since destroy() does not leave the method.
    TestMode = platform::Settings::current().ads.testMode;
    if (_maxMediation) _maxMediation->_TestMode = TestMode;
}

void AdsController::onEnable() {
    // closedSubscription_ doubles as the mark of being subscribed: 0 means not yet, so enabling
    // twice adds one handler only. The handler captures this, which is why onDisable has to remove
    // it.
    if (_maxMediation && !closedSubscription_)
        closedSubscription_ =
            _maxMediation->FullScreenAd_Closed.add(*this, [this] { ShowActiveBanners_All(); });
}

void AdsController::onDisable() {
    // So that showing the object again does not subscribe the restore twice.
    if (_maxMediation) _maxMediation->FullScreenAd_Closed.remove(closedSubscription_);
    // onEnable subscribes only while this is 0; without the reset, an object shown again would
    // never bring its banners back.
    closedSubscription_ = 0;
}

void AdsController::start() {
    // The panel stays hidden until a countdown shows it.
    _LoadingAdStuff._Timer_Panel.hide();
}

void AdsController::PrintStatus(const std::string& text, bool errorLog) const {
    services::PrintStatus(text, errorLog);
}

// The adapter reference may be empty, so methods that use it ask here first or test it themselves.
// The caller is expected to give up on false.
bool AdsController::hasAdapter() const {
    if (_maxMediation) return true;
    PrintStatus("_maxMediation Script's Reference is not Added in AdsController ");
    return false;
}

// With two slots, 0 and 1 pass while -1 and 2 are refused. The adapter and the table are checked
// first because those two cases are logged.
bool AdsController::hasBannerSlot(int index) const {
    if (!hasAdapter()) return false;
    const auto& slots = _maxMediation->_BannerAdUnit;
    if (slots.empty()) {
        PrintStatus("Simple_BannerAdUnit is Null");
        return false;
    }
    // A slot that does not exist is left alone without a word.
    return index >= 0 && index < static_cast<int>(slots.size());
}

void AdsController::scenechange() {
    engine::Engine::current().scenes().load(1);
}

// Interstitial and banners --------------------------------------------------------------------

void AdsController::ShowInterstitialAd_Max() {
    if (hasAdapter()) _maxMediation->ShowInterstitialAd();
}

// Shows the banner if it is loaded and otherwise asks for a load. It does not use hasBannerSlot,
// because an index without a loaded entry still goes on to Load_BannerAd.
void AdsController::ShowBannerAd_Max(int index) {
    if (!hasAdapter()) return;
    MaxMediation& adapter = *_maxMediation;
    if (adapter._BannerAdUnit.empty()) {
        PrintStatus("Simple_BannerAdUnit is Null");
        return;
    }
    // The bound comes from _bannerLoaded, the vector indexed next, and not from the table of ad
    // units.
    const bool exists = index >= 0 && index < static_cast<int>(adapter._bannerLoaded.size());
    if (exists && adapter._bannerLoaded[static_cast<size_t>(index)]) {
        adapter.Show_BannerAd(index);
        return;
    }
    // Not made visible when this load completes: the next show request shows it.
    PrintStatus("No Admob Banner Ad Loaded so loading LoadAndShow_BannerAd");
    // The index was checked against _bannerLoaded, so this write relies on _bannerShowing being at
    // least as long.
    if (exists) adapter._bannerShowing[static_cast<size_t>(index)] = true;
    adapter.Load_BannerAd(index);
}

void AdsController::HideBannerAd_Max(int index) {
    if (!hasBannerSlot(index)) return;
    MaxMediation& adapter = *_maxMediation;
    adapter.Hide_BannerAd(index);
    PrintStatus("Hide_BannerAd is called ad Index = " + std::to_string(index));
}

void AdsController::DestroyBanner_Max(int index) {
    if (!hasBannerSlot(index)) return;
    MaxMediation& adapter = *_maxMediation;
    adapter.Destroy_BannerAd(index);
    PrintStatus("Destroy Banner called at Index " + std::to_string(index));
}

void AdsController::HideAllBanners_Max() {
    if (!hasAdapter()) return;
    // Going through HideBannerAd_Max gives each slot its own status line; an empty table makes no
    // pass and logs nothing.
    for (int i = 0; i < static_cast<int>(_maxMediation->_BannerAdUnit.size()); ++i) HideBannerAd_Max(i);
}

void AdsController::HideAllBanners_ALL() {
    // Testing the reference here keeps a missing adapter quiet, where HideAllBanners_Max would log
    // it.
    if (_maxMediation) HideAllBanners_Max();
}

// Rewarded ----------------------------------------------------------------------------------------

void AdsController::ShowRewardedAd_Max(Callback reward, Callback failed) {
    // Without an adapter neither callback runs.
    if (!hasAdapter()) return;
    if (_maxMediation->isRewardedAdReady) {
        // The callbacks are moved away here, so the return is needed to keep the lines below from
        // using them.
        _maxMediation->ShowRewardedAd(std::move(reward), std::move(failed));
        return;
    }
    // The caller hears of the failure at once. The load that follows is for a later request and
    // does not show an ad for this one.
    callIfSet(failed);
    _maxMediation->LoadRewardedAd();
}

// The index is ignored. The flow is that of ShowRewardedAd_Max, with the other format's flag and
// calls.
void AdsController::ShowRewardedInterstitialAd_Max(int, Callback reward, Callback failed) {
    if (!hasAdapter()) return;
    // The format is never loaded, so this is the not-ready path in practice.
    if (_maxMediation->isRewardedInterstitialAdReady) {
        _maxMediation->ShowRewardedInterstitialAd(std::move(reward), std::move(failed));
        return;
    }
    callIfSet(failed);
    _maxMediation->LoadRewardedInterstitialAd();
}

// Loading countdowns -------------------------------------------------------------------------------

engine::Routine AdsController::loadingCountdown(Callback load, std::function<bool()> earlyEnd,
                                                Callback then) {
    // The three callbacks are taken by value, so they live in the routine's own frame across the
    // waits, after the method that started it has returned.
    auto& clock = engine::Engine::current().clock();
    _loadingAdStuff& stuff = _LoadingAdStuff;
    stuff._Timer_Panel.show();
    if (stuff.ShowBackground) stuff._BackGround.show();
    // The scale is set either way: 0 freezes game time for the countdown, and 1 makes sure it
    // runs.
    clock.setTimeScale(stuff.PauseTimeScale ? 0 : 1);
    callIfSet(load);
    // A time of 3 shows "3", "2" and "1" for a second each and then "0". Zero or less skips the
    // loop, so the last step follows without a wait.
    int remaining = stuff._CountdownTime;
    while (remaining > 0) {
        stuff._CountdownDisplay->text = std::to_string(remaining);
        // The wait is in real time because game time may stand still at scale 0, and a wait on it
        // would then never end.
        co_await engine::waitRealtime(1);
        // earlyEnd is asked once after each second, so an ad that is ready from the start still
        // leaves the panel up for one second. Setting 0 ends the loop, and an empty earlyEnd lets
        // it run in full.
        if (earlyEnd && earlyEnd())
            remaining = 0;
        else
            remaining -= 1;
    }
    // The panel is hidden and time runs again before the last step, so the ad request is made from
    // a running game. The scale becomes 1 whatever it was before the countdown.
    stuff._CountdownDisplay->text = "0";
    stuff._Timer_Panel.hide();
    clock.setTimeScale(1);
    callIfSet(then);
}

void AdsController::ShowInterstitialAd_Loading_Max() {
    // Checked before the routine starts, so a missing adapter never brings up the panel.
    if (!hasAdapter()) return;
    // The adapter is tested again inside the lambdas, since they run seconds later. With an empty
    // unit id nothing is loaded and nothing ends the countdown early.
    auto idSet = [this] { return _maxMediation && !_maxMediation->InterstitialAdUnitId.empty(); };
    startRoutine(loadingCountdown(
        [this, idSet] {
            if (idSet() && !_maxMediation->isInterstitialAdReady) _maxMediation->LoadInterstitial();
        },
        [this, idSet] {
            return _LoadingAdStuff.ShowWhenLoaded && idSet() && _maxMediation->isInterstitialAdReady;
        },
        [this] {
            // If no ad is ready when the countdown ends, the request ends here without one.
            if (_maxMediation && _maxMediation->isInterstitialAdReady) _maxMediation->ShowInterstitialAd();
        }));
}

void AdsController::ShowRewardedAd_Loading_Max(Callback reward, Callback failed) {
    if (!hasAdapter()) return;
    auto idSet = [this] { return _maxMediation && !_maxMediation->RewardedAdUnitId.empty(); };
    startRoutine(loadingCountdown(
        [this, idSet] {
            if (idSet() && !_maxMediation->isRewardedAdReady) _maxMediation->LoadRewardedAd();
        },
        [this, idSet] {
            return _LoadingAdStuff.ShowWhenLoaded && idSet() && _maxMediation->isRewardedAdReady;
        },
        [this, reward = std::move(reward), failed = std::move(failed)] {
            // The lambda is not mutable, so its captures are const and are passed on as copies. If
            // no ad is ready by now, ShowRewardedAd_Max runs failed and asks for another load.
            ShowRewardedAd_Max(reward, failed);
        }));
}

// Works on the plain rewarded ad: it watches that ad's flag and ends in ShowRewardedAd_Max. The
// empty load step means the countdown itself requests nothing; a load is asked for only at the
// end, if no ad is ready.
void AdsController::ShowRewardedInterstitialAd_Loading_Max(Callback reward, Callback failed) {
    if (!hasAdapter()) return;
    auto idSet = [this] { return _maxMediation && !_maxMediation->RewardedAdUnitId.empty(); };
    startRoutine(loadingCountdown(
        nullptr,
        [this, idSet] {
            return _LoadingAdStuff.ShowWhenLoaded && idSet() && _maxMediation->isRewardedAdReady;
        },
        [this, reward = std::move(reward), failed = std::move(failed)] {
            ShowRewardedAd_Max(reward, failed);
        }));
}

// Unlike the _Max variant it does not look at the unit id, so a load is requested whenever no
// interstitial is ready.
void AdsController::ShowInterstitialAd_Loading_All() {
    if (!hasAdapter()) return;
    startRoutine(loadingCountdown(
        [this] {
            if (_maxMediation && !_maxMediation->isInterstitialAdReady) _maxMediation->LoadInterstitial();
        },
        [this] {
            return _LoadingAdStuff.ShowWhenLoaded && _maxMediation && _maxMediation->isInterstitialAdReady;
        },
        [this] { ShowInterstitialAd_All(); }));
}

void AdsController::ShowRewardedAd_Loading_All(Callback reward, Callback failed) {
    if (!hasAdapter()) return;
    // Only the plain rewarded ad is loaded here, though either format may end the wait and be
    // shown by the priority walk.
    startRoutine(loadingCountdown(
        [this] {
            if (_maxMediation && !_maxMediation->isRewardedAdReady) _maxMediation->LoadRewardedAd();
        },
        // Either rewarded format ends it early, whatever ShowWhenLoaded says.
        [this] {
            return _maxMediation &&
                   (_maxMediation->isRewardedAdReady || _maxMediation->isRewardedInterstitialAdReady);
        },
        [this, reward = std::move(reward), failed = std::move(failed)] {
            ShowRewardedAd_All(reward, failed);
        }));
}

void AdsController::ShowRewardedInterstitialAd_Loading_All(Callback reward, Callback failed) {
    if (!hasAdapter()) return;
    (void)reward;  // the walk hands on the failed callback only
    // There is no load step, so the countdown ends early only if an ad was already loaded or
    // becomes ready by other means. ShowWhenLoaded is not consulted.
    startRoutine(loadingCountdown(
        nullptr, [this] { return _maxMediation && _maxMediation->isRewardedInterstitialAdReady; },
        [this, failed = std::move(failed)] { ShowRewardedInterstitialAd_All(nullptr, failed); }));
}

// Network priority ------------------------------------------------------------------------------

void AdsController::ShowInterstitialAd_All() {
    // Entries are tried in list order. A network other than Max logs an error and the walk goes
    // on, so a list of 7 and then Max logs once and still tries Max. An empty list does nothing.
    for (AdNetwork network : adPriority) {
        if (network != AdNetwork::Max) {
            engine::Log::error("No Ad Network is available");
            continue;
        }
        // Readiness is tested before the call, so the walk ends only on an ad that can be shown.
        if (_maxMediation && _maxMediation->isInterstitialAdReady) {
            ShowInterstitialAd_Max();
            return;
        }
    }
}

// When no entry has an ad ready, the walk ends without running either callback and without asking
// for a load, unlike ShowRewardedAd_Max.
void AdsController::ShowRewardedAd_All(Callback reward, Callback failed) {
    for (AdNetwork network : adPriority) {
        if (network != AdNetwork::Max) {
            engine::Log::error("No Ad Network is available");
            continue;
        }
        // The plain rewarded ad is preferred, and the rewarded interstitial is tried only when
        // that one is not ready.
        if (_maxMediation && _maxMediation->isRewardedAdReady) {
            // Moving the callbacks inside the loop works because the return follows, so no later
            // pass can find them empty.
            ShowRewardedAd_Max(std::move(reward), std::move(failed));
            return;
        }
        if (_maxMediation && _maxMediation->isRewardedInterstitialAdReady) {
            ShowRewardedInterstitialAd_Max(0, nullptr, std::move(failed));
            return;
        }
    }
}

void AdsController::ShowRewardedInterstitialAd_All(Callback, Callback failed) {
    for (AdNetwork network : adPriority) {
        if (network != AdNetwork::Max) {
            engine::Log::error("No Ad Network is available");
            continue;
        }
        if (_maxMediation && _maxMediation->isRewardedInterstitialAdReady) {
            // The ready flag was just tested, so this call takes the showing branch and hands
            // failed to the adapter.
            ShowRewardedInterstitialAd_Max(0, nullptr, std::move(failed));
            return;
        }
    }
}

// Banners behind full-screen ads --------------------------------------------------------------------

void AdsController::HideActiveBanners_All() {
    // Banners go first and then the black image comes up; ShowActiveBanners_All undoes the two
    // steps in the opposite order.
    if (_maxMediation) _maxMediation->HideActiveBanners();
    BlackBackgroundImage.show();
}

// Besides being an operation for layouts, this is the handler onEnable attaches to the adapter's
// closed event.
void AdsController::ShowActiveBanners_All() {
    BlackBackgroundImage.hide();
    if (_maxMediation) _maxMediation->ShowActiveBanners();
}

// Test helpers ----------------------------------------------------------------------------------------

// The reward callbacks hold nothing of the controller: a reward may come after it is gone.
void AdsController::Test_ShowReward_Max() {
    // The free function is named in full because the member PrintStatus would need this. The null
    // failed callback is allowed, as callIfSet skips it.
    ShowRewardedAd_Max([] { services::PrintStatus("Reward Given Max"); }, nullptr);
}

void AdsController::Test_ShowRewardedAd_Loading_Max() {
    ShowRewardedAd_Loading_Max([] { services::PrintStatus("Reward Given Max"); }, nullptr);
}

void AdsController::Test_ShowRewardedInsterstitialAd_Max() {
    ShowRewardedInterstitialAd_Max(0, nullptr, nullptr);
}

void AdsController::Test_ShowReward_All() {
    ShowRewardedAd_All([] { services::PrintStatus("Reward Given All"); }, nullptr);
}

void AdsController::Test_ShowRewardedAd_Loading_All() {
    // The reward text is printed only if the walk at the end of the countdown finds a plain
    // rewarded ad ready and that ad pays out.
    ShowRewardedAd_Loading_All([] { services::PrintStatus("Reward Given All"); }, nullptr);
}

void AdsController::Test_ShowRewardedInsterstitialAd_All() {
    ShowRewardedInterstitialAd_All(nullptr, nullptr);
}

// The Test_Reward methods show no ad; they only write a status line, so a layout can check its
// binding.
void AdsController::Test_Reward() {
    PrintStatus("Reward Given");
}

void AdsController::Test_Reward_Max() {
    PrintStatus("Reward Given Max");
}

void AdsController::Test_Reward_All() {
    PrintStatus("Reward Given All");
}

void AdsController::Test_Reward_UnityAds() {
    PrintStatus("Reward Given UnityAds");
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(AdsController::Instance);
