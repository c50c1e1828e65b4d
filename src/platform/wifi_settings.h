#pragma once

#include <string>
#include <string_view>

#include "platform/device_service_settings.h"

namespace platform {

// The phone's Wi-Fi settings screen, reached with a system intent. On the
// desktop, while the desktop may be touched (UrlOpener::launching), the
// network settings program of the desktop is started in its place; otherwise
// the request is only recorded. wifiSettings.openError makes it fail.
class WifiSettingsOpener {
  public:
    static constexpr std::string_view kWifiSettingsAction = "android.settings.WIFI_SETTINGS";

    explicit WifiSettingsOpener(WifiSettingsSettings settings) : settings_(std::move(settings)) {}

    // Starts the activity for the intent action. Returns an empty text on
    // success, otherwise the error's message.
    std::string startActivity(std::string_view action);
    int requests() const { return requests_; }

  private:
    WifiSettingsSettings settings_;
    int requests_ = 0;
};

}  // namespace platform
