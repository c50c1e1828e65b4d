#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dependency_check.h"
#include "platform/main_thread_queue.h"
#include "platform/remote_server_file.h"
#include "platform/remote_value.h"
#include "platform/task.h"

namespace platform {

// The remote configuration service's stand-in. Its "server" is the file
// named in settings (services.remoteServerFile), read at each fetch, so its
// values, the fetch's outcome and its latency can be switched without
// rebuilding. Every request completes on the main thread frames later. The
// service refuses work once the dependency check has found the platform
// unusable, and fails a fetch while the device is offline.
class RemoteConfigService {
  public:
    RemoteConfigService(MainThreadQueue& queue, const DependencyCheck& dependencies,
                        std::filesystem::path serverFile);

    // Adds these keys to the defaults (keys already there take the new value).
    Task<> setDefaultsAsync(RemoteDefaults defaults);
    // A maximum cache age of zero always asks the server.
    Task<> fetchAsync(std::chrono::seconds maximumCacheAge);
    // Makes the last fetched values the live ones; true when there were any.
    Task<bool> activateAsync();

    const FetchInfo& info() const { return info_; }
    // Every key with a live or a default value, sorted.
    std::vector<std::string> keys() const;
    RemoteValue getValue(const std::string& key) const;

    const std::filesystem::path& serverFile() const { return serverFile_; }

  private:
    struct PlannedFetch {
        FetchOutcome outcome;
        std::map<std::string, std::string> values;
        bool throttleAlreadyRunning = false;
    };
    PlannedFetch planFetch();
    void finishFetch(const PlannedFetch& plan, TaskSource<>& source);
    bool refuse(TaskSource<>& source);
    std::string unusableMessage() const;

    MainThreadQueue& queue_;
    const DependencyCheck& dependencies_;
    std::filesystem::path serverFile_;
    RemoteDefaults defaults_;
    std::optional<std::map<std::string, std::string>> fetched_;  // fetched, not yet activated
    std::map<std::string, std::string> active_;
    FetchInfo info_;
    std::optional<FetchInfo::TimePoint> lastSuccess_;
    int fetchesRequested_ = 0;
};

}  // namespace platform
