/*
 * Builds one set of online services around a shared queue and picks which set callers get.
 */
#include "platform/online_services.h"

#include <algorithm>
#include <vector>

namespace platform {

// remoteConfig_ keeps references to queue_ and dependencies_, so both must stay declared before it
// in the class.
OnlineServices::OnlineServices(const Settings& settings, const std::filesystem::path& dataFolder)
    : dependencies_(queue_, {settings.services.dependencyStatus, settings.services.dependencyCheckError,
                             settings.services.dependencyCheckFrames}),
      analytics_(dataFolder),
      remoteConfig_(queue_, dependencies_, settings.services.remoteServerFile) {}

OnlineServices& OnlineServices::current() {
    if (OnlineServices* service = installedService()) return *service;
    static OnlineServices shared(Settings::current(), {});
    return shared;
}

}  // namespace platform
