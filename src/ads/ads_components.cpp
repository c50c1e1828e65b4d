#include "ads/ads_components.h"

#include "ads/add1call.h"
#include "ads/add_loadingscript.h"
#include "ads/ads_controller.h"
#include "ads/callads.h"
#include "ads/max_mediation.h"
#include "ads/rectangleads.h"
#include "ads/reward_ready_check.h"
#include "ads/setting_ads.h"
#include "ads/settingads.h"
#include "ads/testingads.h"
#include "engine/inert_component.h"
#include "engine/type_info.h"

namespace ads {

namespace {

// The name is a template argument, so each row below makes a distinct type without a class of its
// own. Further texts are field names.
template <engine::TypeNameText Name, engine::TypeNameText... Fields>
using Inert = engine::InertComponent<Name, Fields...>;

// Components the layouts name that do nothing in this game: each row lets the layouts naming it load.
void registerInertComponents(engine::TypeRegistry& registry) {
    registry.add<Inert<"PannelAds">>();
    registry.add<Inert<"MintegralRoas">>();
    registry.add<Inert<"UnityAdsManager">>();
    registry.add<Inert<"AdmobManager">>();
    registry.add<Inert<"GoogleMobileAdsConsentController", "Showform">>();
    registry.add<Inert<"AttPermissionRequest">>();
    registry.add<Inert<"GameAnalyticsInitializer">>();
}

}  // namespace

void registerAdsComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<AdsController>();
    registry.add<MaxMediation>();
    registry.add<callads>();
    registry.add<AddLoadingscript>();
    registry.add<Rectangleads>();
    // Settingads and SettingAds differ only in one letter's case but are separate classes, so both
    // rows are needed.
    registry.add<Settingads>();
    registry.add<SettingAds>();
    registry.add<Add1call>();
    registry.add<RewardReadyCheck>();
    registry.add<Testingads>();
    registerInertComponents(registry);
}

}  // namespace ads
