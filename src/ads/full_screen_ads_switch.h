#pragma once

#include <string_view>

namespace ads {

// The player's switch for the ads that take the whole screen unasked
// (interstitials and app-open ads), saved under "FullScreenAds" (1 on, 0
// off; on until the player turns it off). Every such placement reads it as
// one more condition; rewarded ads, which the player asks for, ignore it.
inline constexpr std::string_view kFullScreenAdsKey = "FullScreenAds";

bool fullScreenAdsOn();
void setFullScreenAdsOn(bool on);

}  // namespace ads
