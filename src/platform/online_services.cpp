#include "platform/online_services.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
// As with settings: the last installation is current; any may end first.
std::vector<OnlineServices*>& installed() {
    static std::vector<OnlineServices*> stack;
    return stack;
}
}  // namespace

OnlineServices::OnlineServices(const Settings& settings, const std::filesystem::path& dataFolder)
    : dependencies_(queue_, {settings.services.dependencyStatus, settings.services.dependencyCheckError,
                             settings.services.dependencyCheckFrames}),
      analytics_(dataFolder),
      remoteConfig_(queue_, dependencies_, settings.services.remoteServerFile) {}

OnlineServices& OnlineServices::current() {
    if (!installed().empty()) return *installed().back();
    static OnlineServices shared(Settings::current(), {});
    return shared;
}

OnlineServices::Installation::Installation(OnlineServices& services) : installed_(&services) {
    installed().push_back(installed_);
}

OnlineServices::Installation::Installation(Installation&& other) noexcept
    : installed_(std::exchange(other.installed_, nullptr)) {}

OnlineServices::Installation& OnlineServices::Installation::operator=(Installation&& other) noexcept {
    if (this != &other) {
        release();
        installed_ = std::exchange(other.installed_, nullptr);
    }
    return *this;
}

OnlineServices::Installation::~Installation() {
    release();
}

void OnlineServices::Installation::release() {
    if (installed_) {
        // Only this installation's own entry: the same services may be installed twice.
        auto& stack = installed();
        if (auto it = std::find(stack.rbegin(), stack.rend(), installed_); it != stack.rend())
            stack.erase(std::next(it).base());
    }
    installed_ = nullptr;
}

}  // namespace platform
