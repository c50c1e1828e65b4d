#include "ads/ads_components.h"

#include "ads/add1call.h"
#include "ads/add_loadingscript.h"
#include "ads/admob_manager.h"
#include "ads/ads_controller.h"
#include "ads/att_permission_request.h"
#include "ads/callads.h"
#include "ads/game_analytics_initializer.h"
#include "ads/google_mobile_ads_consent_controller.h"
#include "ads/max_mediation.h"
#include "ads/mintegral_roas.h"
#include "ads/pannel_ads.h"
#include "ads/rectangleads.h"
#include "ads/reward_ready_check.h"
#include "ads/setting_ads.h"
#include "ads/settingads.h"
#include "ads/testingads.h"
#include "ads/unity_ads_manager.h"
#include "engine/type_info.h"

namespace ads {

void registerAdsComponents() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<AdsController>();
    registry.add<MaxMediation>();
    registry.add<callads>();
    registry.add<AddLoadingscript>();
    registry.add<Rectangleads>();
    registry.add<Settingads>();
    registry.add<SettingAds>();
    registry.add<Add1call>();
    registry.add<RewardReadyCheck>();
    registry.add<Testingads>();
    registry.add<PannelAds>();
    registry.add<MintegralRoas>();
    registry.add<UnityAdsManager>();
    registry.add<AdmobManager>();
    registry.add<GoogleMobileAdsConsentController>();
    registry.add<AttPermissionRequest>();
    registry.add<GameAnalyticsInitializer>();
}

}  // namespace ads
