#pragma once

#include <string>
#include <vector>

#include "platform/analytics.h"

namespace services {

// One paid ad impression as the mediation SDK reports its revenue.
struct AdImpression {
    std::string adSource;    // the ad network that served it
    std::string adUnitName;  // the ad unit id
    std::string adFormat;    // the format name reported with the revenue
    double value = 0;        // the revenue, in US dollars
};

// The parameters of the "ad_impression" event, in the order the analytics reports expect.
std::vector<platform::AnalyticsParameter> adImpressionParameters(const AdImpression& impression);

// Sends "ad_impression" straight to the analytics service: it does not
// wait for FirebaseAnalyticsHandler to be initialised.
void sendAdImpression(const AdImpression& impression);

}  // namespace services
