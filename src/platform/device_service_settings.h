#pragma once

#include <string>

#include "platform/store_update_types.h"

namespace platform {

// What the store's update service answers (storeUpdate.*).
struct StoreUpdateSettings {
    UpdateErrorCode requestError = UpdateErrorCode::NoError;  // NoError: the request succeeds
    UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
    bool immediateAllowed = true;
    UpdateFlowResult flowResult = UpdateFlowResult::Succeeded;
    int latencyFrames = 3;
};

// How the player answers the notification service's permission requests (notifications.*).
struct NotificationSettings {
    bool grantOnRequest = true;
};

// How the phone's Wi-Fi settings screen opens (wifiSettings.*).
struct WifiSettingsSettings {
    std::string openError;  // not empty: opening fails with this message
};

}  // namespace platform
