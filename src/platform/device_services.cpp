#include "platform/device_services.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {
// As with settings: the last installation is current; any may end first.
std::vector<DeviceServices*>& installed() {
    static std::vector<DeviceServices*> stack;
    return stack;
}

std::filesystem::path scheduleFileFor(const std::filesystem::path& dataFolder) {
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
    if (!installed().empty()) return *installed().back();
    static DeviceServices shared(Settings::current(), {});
    return shared;
}

DeviceServices::Installation::Installation(DeviceServices& services) : installed_(&services) {
    installed().push_back(installed_);
}

DeviceServices::Installation::Installation(Installation&& other) noexcept
    : installed_(std::exchange(other.installed_, nullptr)) {}

DeviceServices::Installation& DeviceServices::Installation::operator=(Installation&& other) noexcept {
    if (this != &other) {
        release();
        installed_ = std::exchange(other.installed_, nullptr);
    }
    return *this;
}

DeviceServices::Installation::~Installation() {
    release();
}

void DeviceServices::Installation::release() {
    if (installed_) {
        auto& stack = installed();
        if (auto it = std::find(stack.rbegin(), stack.rend(), installed_); it != stack.rend())
            stack.erase(std::next(it).base());
    }
    installed_ = nullptr;
}

}  // namespace platform
