/*
 * Builds the phone's services from one settings object and decides which set a caller gets: the
 * one installed last, or a shared fallback. The queue is declared before the update service that
 * is handed it, so it is built first and destroyed last.
 */
#include "platform/device_services.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {
// As with settings: the last installation is current; any may end first.
std::filesystem::path scheduleFileFor(const std::filesystem::path& dataFolder) {
    // Joining the file name to an empty folder would give a relative path in the working folder.
    return dataFolder.empty() ? std::filesystem::path() : scheduleFileIn(dataFolder);
}
}  // namespace

DeviceServices::DeviceServices(const Settings& settings, const std::filesystem::path& dataFolder,
                               std::filesystem::path picturesFolder)
    : storeUpdate_(queue_, settings.storeUpdate),
      notifications_(scheduleFileFor(dataFolder), settings.notifications),
      gallery_(std::move(picturesFolder)),
      wifiSettings_(settings.wifiSettings) {}

DeviceServices& DeviceServices::current() {
    if (DeviceServices* service = installedService()) return *service;
    // The settings are read once, when this line first runs.
    static DeviceServices shared(Settings::current(), {});
    return shared;
}

}  // namespace platform
