#pragma once

#include <string>

namespace platform {

// The formats the mediation SDK serves.
enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, MediumRectangle };

// The format's name as the SDK reports it with revenue ("INTER", "REWARDED", "APPOPEN", "BANNER", "MREC").
std::string adFormatLabel(AdFormat format);
// The format's name in the transcript ("interstitial", "rewarded", "app-open", "banner", "medium rectangle").
std::string adFormatName(AdFormat format);

// What the SDK's events tell about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;     // adFormatLabel of the ad's format
    std::string networkName;  // the network that served it
    double revenue = 0;       // in US dollars; set on revenue events
};

// What a rewarded ad grants when it has been watched to the end.
struct AdReward {
    std::string label = "reward";
    int amount = 1;
};

}  // namespace platform
