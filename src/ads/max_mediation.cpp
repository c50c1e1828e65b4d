// MaxMediation: choosing the ad unit ids, the remote start-up, the memory
// check and the steps that follow the SDK's start.

#include "ads/max_mediation.h"
#include "engine/run_context.h"

#include "ads/ad_text.h"
#include "ads/callads.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "platform/mediation_sdk.h"
#include "platform/settings.h"
#include "services/firebase_remote_config_handler.h"
#include "services/print_status.h"

namespace {

// Alternate k (0, 1, 2) of a format: its ANDROID_1, ANDROID_2 or ANDROID_3 id, trimmed.
const std::string* alternate(const FullScreenAdUnitIds& ids, int k) {
    // The result points into ids, so it is valid only as long as ids is; setFromAlternate does the
    // trimming. Any k outside 0 to 2 gives nullptr.
    switch (k) {
        case 0:
            return &ids.ANDROID_1;
        case 1:
            return &ids.ANDROID_2;
        case 2:
            return &ids.ANDROID_3;
        default:
            return nullptr;
    }
}

// An invalid k leaves inUse as it was, in test mode too, because the alternate is looked up before
// the placeholder is considered.
void setFromAlternate(std::string& inUse, const FullScreenAdUnitIds& ids, int k, bool testMode,
                      const char* placeholder) {
    const std::string* id = alternate(ids, k);
    if (!id) return;
    inUse = testMode ? placeholder : ads::trimmed(*id);
}

void fillIds(FullScreenAdUnitIds& ids, const platform::AdUnitIds& authored) {
    // A short list is padded with empty ids: with one Android id authored, ANDROID_2 and ANDROID_3
    // become empty. Entries after the third are ignored.
    auto at = [](const std::vector<std::string>& list, size_t i) {
        return i < list.size() ? list[i] : std::string();
    };
    ids.ANDROID_1 = at(authored.android, 0);
    ids.ANDROID_2 = at(authored.android, 1);
    ids.ANDROID_3 = at(authored.android, 2);
    ids.IOS_1 = at(authored.ios, 0);
    ids.IOS_2 = at(authored.ios, 1);
    ids.IOS_3 = at(authored.ios, 2);
}

// The remote keys of one format, in the order ANDROID_1..3, IOS_1..3.
struct FormatKeys {
    const char* stem;  // "Max_Interstitial_"
    FullScreenAdUnitIds* ids;
    // The format's working id, a string apart from the three alternates; RemoteConfigUpdate writes
    // both through these pointers.
    std::string* inUse;
};

}  // namespace

void MaxMediation::describe(engine::Layout<MaxMediation>& l) {
    l.field(COACHLINE_FIELD(MaxMediation, _fireBaseRemoteConfigHandler));
    l.field(COACHLINE_FIELD(MaxMediation, _UseRemoteConfig));
    l.field(COACHLINE_FIELD(MaxMediation, StopShowingAdsOnLowEndDevices));
    l.field(COACHLINE_FIELD(MaxMediation, minRamSize_GB));
    l.field(COACHLINE_FIELD(MaxMediation, _BannerAdUnit));
    l.field(COACHLINE_FIELD(MaxMediation, CanShowAppOpen));
    l.field(COACHLINE_FIELD(MaxMediation, CanShowAppOpenAtStartup));
    l.field(COACHLINE_FIELD(MaxMediation, SecondsLimitToShowAppOpen));
    l.field(COACHLINE_FIELD(MaxMediation, callads));
    l.op("ShowInterstitialAd", &MaxMediation::ShowInterstitialAd);
    l.op("LoadInterstitial", &MaxMediation::LoadInterstitial);
    l.op("LoadRewardedAd", &MaxMediation::LoadRewardedAd);
    l.op("LoadRewardedInterstitialAd", &MaxMediation::LoadRewardedInterstitialAd);
    l.op("LoadAppOpen", &MaxMediation::LoadAppOpen);
    l.op("ShowAdIfReady", &MaxMediation::ShowAdIfReady);
    l.op("Show_BannerAd", &MaxMediation::Show_BannerAd);
    l.op("Load_BannerAd", &MaxMediation::Load_BannerAd);
    l.op("Hide_BannerAd", &MaxMediation::Hide_BannerAd);
    l.op("Destroy_BannerAd", &MaxMediation::Destroy_BannerAd);
    l.op("HideActiveBanners", &MaxMediation::HideActiveBanners);
    l.op("ShowActiveBanners", &MaxMediation::ShowActiveBanners);
    l.op("ShowDebugMediation", &MaxMediation::ShowDebugMediation);
    l.op("Test_ShowRewardedAd", &MaxMediation::Test_ShowRewardedAd);
    l.op("Test_ShowRewardedInterstitialAd", &MaxMediation::Test_ShowRewardedInterstitialAd);
    l.op("RemoteConfigUpdate", &MaxMediation::RemoteConfigUpdate);
    l.op("InitiliazeStuff", &MaxMediation::InitiliazeStuff);
    l.op("RetryLoadInterstitial", &MaxMediation::RetryLoadInterstitial);
    l.op("RetryLoadRewardedAd", &MaxMediation::RetryLoadRewardedAd);
    l.op("RetryLoadAppOpen", &MaxMediation::RetryLoadAppOpen);
}

// Fetched anew at each call; the start-up steps compare instanceId() to notice that a different
// SDK object has taken its place.
platform::MediationSdk& MaxMediation::sdk() {
    return platform::MediationSdk::current();
}

engine::Ref<FirebaseRemoteConfigHandler> MaxMediation::remoteHandler() const {
    return _fireBaseRemoteConfigHandler ? _fireBaseRemoteConfigHandler
                                        : FirebaseRemoteConfigHandler::Instance;
}

::callads& MaxMediation::placements() const {
    // Inside this class the member callads hides the class of the same name, hence the leading
    // colons.
    if (::callads* own = callads.get()) return *own;
    return ::callads::Placements();
}

void MaxMediation::PrintStatus(const std::string& text, bool errorLog) const {
    services::PrintStatus(text, errorLog);
}

void MaxMediation::awake() {
    // start() relies on this: StartStuff copies the working ids out of the units filled here.
    readAuthoredIds();
}

// The deployment's ids live in settings; the layout gives the banner slots' positions and sizes.
void MaxMediation::readAuthoredIds() {
    const platform::AdsSettings& authored = platform::Settings::current().ads;
    fillIds(_InterstitialAdUnit, authored.interstitial);
    fillIds(_RewardedAdUnit, authored.rewarded);
    fillIds(_RewardedInterstitialAdUnit, authored.rewardedInterstitial);
    fillIds(_AppOpenAdUnit, authored.appOpen);
    // Stops at the shorter list. With three slots and two authored banners the third slot keeps
    // the ids it had; with four authored banners the last one is unused.
    for (size_t i = 0; i < _BannerAdUnit.size() && i < authored.banners.size(); ++i) {
        _BannerAdUnit[i].ANDROID = authored.banners[i].android;
        _BannerAdUnit[i].IOS = authored.banners[i].ios;
    }
}

void MaxMediation::onEnable() {
    // A nonzero id means already subscribed, so enabling the component again adds no second
    // handler. An update refreshes the ids before the SDK starts, while a failure goes straight to
    // InitiliazeStuff and the ads start with the ids already chosen.
    if (!remoteUpdatedSubscription_)
        remoteUpdatedSubscription_ =
            FirebaseRemoteConfigHandler::RemoteConfigUpdated.add(*this, [this] { RemoteConfigUpdate(); });
    if (!remoteFailedSubscription_)
        remoteFailedSubscription_ =
            FirebaseRemoteConfigHandler::RemoteConfigFailed.add(*this, [this] { InitiliazeStuff(); });
}

void MaxMediation::onDestroy() {
    FirebaseRemoteConfigHandler::RemoteConfigUpdated.remove(remoteUpdatedSubscription_);
    FirebaseRemoteConfigHandler::RemoteConfigFailed.remove(remoteFailedSubscription_);
    // Zero is what onEnable reads as not subscribed.
    remoteUpdatedSubscription_ = remoteFailedSubscription_ = 0;
    // The SDK's own events drop this adapter's handlers by themselves once it is gone.
}

void MaxMediation::start() {
    // A second ads object that AdsController is removing starts nothing.
    if (object().isDestroyQueued()) return;
    // Beside the controller, it lives as long: when it sits at the top of its scene it leaves the scene.
    if (!object().parent()) engine::Engine::current().scenes().markPersistent(object());
    // Has to run before either path below: the banner tables get their size here, and
    // RemoteConfigUpdate passes the working ids chosen here to the handler as the current values.
    StartStuff();
    // With remote values off, or in test mode, the SDK is started at once. Otherwise the defaults
    // are handed over and the start waits for RemoteConfigUpdated or RemoteConfigFailed.
    if (!_UseRemoteConfig || _TestMode) {
        InitiliazeStuff();
        return;
    }
    handDefaultsToRemoteConfig();
}

void MaxMediation::resizeBannerTables() {
    // These tables share the length of _BannerAdUnit, so one slot index serves them all. assign()
    // also wipes earlier contents, so calling this again forgets the state of every slot.
    const size_t slots = _BannerAdUnit.size();
    _bannerLoaded.assign(slots, false);
    _bannerShowing.assign(slots, false);
    _bannerShowingForAllADs.assign(slots, false);
    _BannerAdId.assign(slots, std::string());
    bannerAdAttempt.assign(slots, 0);
}

void MaxMediation::StartStuff() {
    // Alternate 0 is ANDROID_1, so each format begins with its first id.
    SetInterstitialAdUnitId(0);
    SetRewardedAdUnitId(0);
    SetRewardedInterstitialAdUnitId(0);
    SetAppOpenAdUnitId(0);
    resizeBannerTables();
    for (size_t i = 0; i < _BannerAdUnit.size(); ++i)
        _BannerAdId[i] = _TestMode ? kTestInterstitialId : ads::trimmed(_BannerAdUnit[i].ANDROID);
}

void MaxMediation::SetInterstitialAdUnitId(int k) {
    setFromAlternate(InterstitialAdUnitId, _InterstitialAdUnit, k, _TestMode, kTestInterstitialId);
}

void MaxMediation::SetRewardedAdUnitId(int k) {
    setFromAlternate(RewardedAdUnitId, _RewardedAdUnit, k, _TestMode, kTestRewardedId);
}

void MaxMediation::SetRewardedInterstitialAdUnitId(int k) {
    setFromAlternate(RewardedInterstitialAdUnitId, _RewardedInterstitialAdUnit, k, _TestMode,
                     kTestRewardedInterstitialId);
}

void MaxMediation::SetAppOpenAdUnitId(int k) {
    setFromAlternate(AppOpenAdUnitId, _AppOpenAdUnit, k, _TestMode, kTestInterstitialId);
}

void MaxMediation::handDefaultsToRemoteConfig() {
    auto handler = remoteHandler();
    if (!handler) {
        engine::Log::error(
            "MaxMediation: there is no FirebaseRemoteConfigHandler to serve the ad unit ids; the ads start "
            "with "
            "the ids from settings");
        // No handler means no remote answer to wait for from this path, so the SDK is started
        // here; otherwise the ads would stay off.
        InitiliazeStuff();
        return;
    }
    auto& dict = handler->dict;
    for (size_t i = 0; i < _BannerAdUnit.size(); ++i) {
        // Banner keys count from 0 (Max_Banner_ANDROID_0 is the first slot), while the full-screen
        // alternates count from 1. RemoteConfigUpdate builds the same names, so both places must
        // change together.
        dict["Max_Banner_ANDROID_" + std::to_string(i)] = ads::trimmed(_BannerAdUnit[i].ANDROID);
        dict["Max_Banner_IOS_" + std::to_string(i)] = ads::trimmed(_BannerAdUnit[i].IOS);
    }
    // The stems must match those in RemoteConfigUpdate letter for letter; a spelling changed in
    // one place only would make the lookup there miss the default stored here.
    const std::pair<const char*, const FullScreenAdUnitIds*> formats[] = {
        {"Max_Interstitial_", &_InterstitialAdUnit},
        {"Max_Rewarded_", &_RewardedAdUnit},
        {"Max_RewardedInterstital_", &_RewardedInterstitialAdUnit},
        {"Max_AppOpen_", &_AppOpenAdUnit},
    };
    for (const auto& [stem, ids] : formats) {
        const std::string s = stem;
        dict[s + "ANDROID_1"] = ads::trimmed(ids->ANDROID_1);
        dict[s + "ANDROID_2"] = ads::trimmed(ids->ANDROID_2);
        dict[s + "ANDROID_3"] = ads::trimmed(ids->ANDROID_3);
        dict[s + "IOS_1"] = ads::trimmed(ids->IOS_1);
        dict[s + "IOS_2"] = ads::trimmed(ids->IOS_2);
        dict[s + "IOS_3"] = ads::trimmed(ids->IOS_3);
    }
    // Set before the call, so it is already true if the handler raises its event during the call.
    DictUpdated = true;
    handler->InitializeFirebase_RemoteConfig(dict);
}

void MaxMediation::RemoteConfigUpdate() {
    // In these modes start() has already started the ads, and ignoring the event keeps test
    // placeholders from being replaced by remote ids.
    if (!_UseRemoteConfig || _TestMode) return;
    auto handler = remoteHandler();
    if (!handler) {
        engine::Log::error(
            "MaxMediation: there is no FirebaseRemoteConfigHandler; the ad unit ids stay as they are");
        InitiliazeStuff();
        return;
    }
    // Bounded by both lists, since _BannerAdId is empty until StartStuff has sized it.
    for (size_t i = 0; i < _BannerAdUnit.size() && i < _BannerAdId.size(); ++i)
        _BannerAdId[i] = handler->AddOrUpdateKey("Max_Banner_ANDROID_" + std::to_string(i), _BannerAdId[i],
                                                 ads::trimmed(_BannerAdUnit[i].ANDROID));
    const FormatKeys formats[] = {
        {"Max_Interstitial_", &_InterstitialAdUnit, &InterstitialAdUnitId},
        {"Max_Rewarded_", &_RewardedAdUnit, &RewardedAdUnitId},
        {"Max_RewardedInterstital_", &_RewardedInterstitialAdUnit, &RewardedInterstitialAdUnitId},
        {"Max_AppOpen_", &_AppOpenAdUnit, &AppOpenAdUnitId},
    };
    // Each round rewrites this object's own strings through the pointers: the working id and the
    // three Android alternates. The iOS ids are left as they are.
    for (const auto& f : formats) {
        const std::string s = f.stem;
        // The working id is looked up under the ANDROID_1 key and comes first, while ids.ANDROID_1
        // still holds its value from before this update to pass as the last argument.
        FullScreenAdUnitIds& ids = *f.ids;
        *f.inUse = handler->AddOrUpdateKey(s + "ANDROID_1", *f.inUse, ads::trimmed(ids.ANDROID_1));
        ids.ANDROID_1 = handler->AddOrUpdateKey(s + "ANDROID_1", ids.ANDROID_1, ads::trimmed(ids.ANDROID_1));
        ids.ANDROID_2 = handler->AddOrUpdateKey(s + "ANDROID_2", ids.ANDROID_2, ads::trimmed(ids.ANDROID_2));
        ids.ANDROID_3 = handler->AddOrUpdateKey(s + "ANDROID_3", ids.ANDROID_3, ads::trimmed(ids.ANDROID_3));
    }
    // Comes after the ids are replaced, so that a first SDK start sets up its ads with the new
    // ones.
    InitiliazeStuff();
}

void MaxMediation::InitiliazeStuff() {
    deviceRam = static_cast<float>(engine::Engine::current().device().systemMemoryMB());
    // Both sides are in megabytes: with minRamSize_GB at 2 the limit is 2048, so a device
    // reporting 1900 is refused and one reporting exactly 2048 passes.
    if (StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize_GB) * 1024.0f) {
        // On this path the SDK is neither subscribed to nor asked to start, so OnSdkInitialized is
        // not reached from here.
        lowRam = true;
        return;
    }
    auto& mediation = sdk();
    // Subscribed once: a second start-up of the remote values asks the SDK again, but sets nothing up twice.
    if (initializedHeardFrom_ != mediation.instanceId()) {
        initializedHeardFrom_ = mediation.instanceId();
        // Subscribed before initializeSdk() is called, so that an event raised during that call is
        // heard.
        mediation.initialized.add(*this, [this] { OnSdkInitialized(); });
    }
    mediation.initializeSdk();
}

void MaxMediation::OnSdkInitialized() {
    auto& mediation = sdk();
    // InitiliazeStuff can ask the same SDK object to start more than once, and each time may raise
    // the event. Remembering the instance keeps the ads, the routine and the banners from being
    // set up twice, while a new instance gets its own set-up.
    if (sdkSetUpFor_ == mediation.instanceId()) return;
    sdkSetUpFor_ = mediation.instanceId();
    PrintStatus("MAX SDK Initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeAppOpenAds();
    // The start-up window is therefore counted from the SDK's initialization, not from the launch
    // of the game.
    startRoutine(startUpWindow());
    // Before the loop, so that handlers are in place when CreateBanner sets the first slot going.
    SubscribeBannerEvents();
    for (size_t i = 0; i < _BannerAdUnit.size(); ++i) {
        // Guards against a slot added after the tables were sized. Checking _bannerLoaded is
        // enough for the other tables, since resizeBannerTables sizes them together.
        if (i < _bannerLoaded.size()) {
            // Clears what a previous SDK instance left behind, before the slot's banner is created
            // on this one.
            _bannerLoaded[i] = _bannerShowing[i] = _bannerShowingForAllADs[i] = false;
            bannerAdAttempt[i] = 0;
        }
        CreateBanner(static_cast<int>(i));
    }
}

engine::Routine MaxMediation::startUpWindow() {
    // The routine only closes the window: with SecondsLimitToShowAppOpen at 5, the flag turns
    // false after a wait of 5 seconds, and it is never set to true here.
    co_await engine::wait(SecondsLimitToShowAppOpen);
    CanShowAppOpenAtStartup = false;
}

void MaxMediation::ShowDebugMediation() {
    sdk().showMediationDebugger();
}

void MaxMediation::applicationPause(bool paused) {
    // Back in the foreground: a loaded app-open ad, whatever the remote flags say.
    if (!paused) ShowAdIfReady();
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(MaxMediation::DictUpdated);
