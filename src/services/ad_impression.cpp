/*
 * Turns an impression record into a list of six named parameters and logs it as a single analytics
 * event; the platform and currency are constants, while the other four values come from the
 * record.
 */
#include "services/ad_impression.h"

#include "platform/online_services.h"

namespace services {

std::vector<platform::AnalyticsParameter> adImpressionParameters(const AdImpression& impression) {
    return {
        {"ad_platform", std::string("AppLovin")},
        {"ad_source", impression.adSource},
        {"ad_unit_name", impression.adUnitName},
        {"ad_format", impression.adFormat},
        {"value", impression.value},
        {"currency", std::string("USD")},
    };
}

void sendAdImpression(const AdImpression& impression) {
    platform::OnlineServices::current().analytics().logEvent("ad_impression",
                                                             adImpressionParameters(impression));
}

}  // namespace services
