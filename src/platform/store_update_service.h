#pragma once

#include "platform/device_service_settings.h"
#include "platform/main_thread_queue.h"
#include "platform/store_update_types.h"
#include "platform/task.h"

namespace platform {

enum class AppUpdateType { Immediate, Flexible };

// The kind of update flow the game asks for.
struct AppUpdateOptions {
    AppUpdateType type = AppUpdateType::Immediate;
    static AppUpdateOptions immediate() { return {AppUpdateType::Immediate}; }
};

// What the store knows about a newer build.
struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
    bool immediateAllowed = false;
    bool flexibleAllowed = false;
    bool allows(const AppUpdateOptions& options) const {
        return options.type == AppUpdateType::Immediate ? immediateAllowed : flexibleAllowed;
    }
};

// The answer to a request for update information: its error code, and the
// information when the code is NoError.
struct AppUpdateInfoResult {
    UpdateErrorCode error = UpdateErrorCode::NoError;
    AppUpdateInfo info;
    bool succeeded() const { return error == UpdateErrorCode::NoError; }
};

// The store's in-app update service. Its answers are set in settings
// (storeUpdate.*) and arrive on the main thread storeUpdate.latencyFrames
// frames after the request; every request and answer goes to the transcript.
class StoreUpdateService {
  public:
    StoreUpdateService(MainThreadQueue& queue, StoreUpdateSettings outcome)
        : queue_(queue), outcome_(outcome) {}

    Task<AppUpdateInfoResult> requestUpdateInfo();
    // The store's own update screen; it ends with the flow's result. A flow
    // the information does not allow fails at once.
    Task<UpdateFlowResult> startUpdateFlow(const AppUpdateInfo& info, const AppUpdateOptions& options);

    int infoRequests() const { return infoRequests_; }
    int flowsStarted() const { return flowsStarted_; }

  private:
    MainThreadQueue& queue_;
    StoreUpdateSettings outcome_;
    int infoRequests_ = 0;
    int flowsStarted_ = 0;
};

// The game's handle on the store's update service of the running game.
class AppUpdateManager {
  public:
    Task<AppUpdateInfoResult> requestUpdateInfo();
    Task<UpdateFlowResult> startUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options);
};

}  // namespace platform
