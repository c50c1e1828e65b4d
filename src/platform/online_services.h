#pragma once

#include "platform/installable.h"

#include <filesystem>

#include "platform/analytics.h"
#include "platform/dependency_check.h"
#include "platform/main_thread_queue.h"
#include "platform/remote_config_service.h"
#include "platform/settings.h"

namespace platform {

// The online services platform of one run: its dependency check, analytics
// and remote configuration, sharing one main-thread queue for their results.
class OnlineServices : public Installable<OnlineServices> {
  public:
    // An empty data folder keeps analytics in the transcript only.
    OnlineServices(const Settings& settings, const std::filesystem::path& dataFolder);
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    DependencyCheck& dependencies() { return dependencies_; }
    Analytics& analytics() { return analytics_; }
    RemoteConfigService& remoteConfig() { return remoteConfig_; }
    MainThreadQueue& queue() { return queue_; }

    // The services of this run; when none are installed, a shared set made
    // from the current settings on first use.
    static OnlineServices& current();

  private:
    MainThreadQueue queue_;
    DependencyCheck dependencies_;
    Analytics analytics_;
    RemoteConfigService remoteConfig_;
};

}  // namespace platform
