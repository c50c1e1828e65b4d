#pragma once

#include <string>

#include "platform/ad_error.h"
#include "platform/ad_info.h"

namespace platform {

// How the mediation SDK's stand-in answers for one ad format.
struct AdFormatBehaviour {
    bool fills = true;                            // loads succeed (after failFirst failures)
    int failFirst = 0;                            // the first N loads of the format fail all the same
    AdErrorCode errorCode = AdErrorCode::NoFill;  // what a failed load reports
    int loadFrames = 30;                          // how long a load takes
    double showSeconds = 5;                       // full-screen: how long the ad stays up, in real time
    bool displayFails = false;                    // full-screen: a show fails to display
    bool grantsReward = true;                     // rewarded: watched to the end, it grants its reward
    double revenue = 0.001;                       // US dollars paid per impression
};

// The mediation SDK stand-in's outcomes (ads.mediation in settings).
struct MediationSettings {
    int initializeFrames = 10;  // from the start request to the initialised notification
    int eventFrames = 2;        // from a show, a close or a click to its event
    std::string networkName = "Coachline Test Network";  // the network reported with every ad
    AdFormatBehaviour interstitial;
    AdFormatBehaviour rewarded;
    AdFormatBehaviour appOpen;
    AdFormatBehaviour banner;
    AdFormatBehaviour mediumRectangle;

    AdFormatBehaviour& of(AdFormat format);
    const AdFormatBehaviour& of(AdFormat format) const;
};

}  // namespace platform
