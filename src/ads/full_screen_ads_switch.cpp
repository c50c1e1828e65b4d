/*
 * Reads and writes the full-screen ads switch in Prefs, where a missing key counts as on.
 */
#include "ads/full_screen_ads_switch.h"

#include "engine/prefs.h"

namespace ads {

bool fullScreenAdsOn() {
    return engine::Prefs::getInt(kFullScreenAdsKey, 1) != 0;
}

void setFullScreenAdsOn(bool on) {
    engine::Prefs::setInt(kFullScreenAdsKey, on ? 1 : 0);
}

}  // namespace ads
