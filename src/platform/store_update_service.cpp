/*
 * Answers update requests from configured outcomes. Each StoreUpdateService call makes a
 * TaskSource and returns its task, which a callback posted to the queue settles later. The
 * information from the first request is what startUpdateFlow checks, so the game asks for it
 * before starting a flow. AppUpdateManager keeps no state and forwards to the current
 * DeviceServices.
 */
#include "platform/store_update_service.h"

#include "engine/engine.h"
#include "platform/device_services.h"

namespace platform {

namespace {
void transcribe(const std::string& text) {
    if (auto* e = engine::Engine::tryCurrent()) e->transcript().add("store-update", text);
}

std::string describe(const AppUpdateInfo& info) {
    return updateAvailabilityName(info.availability) + ", immediate update " +
           (info.immediateAllowed ? "allowed" : "not allowed");
}
}  // namespace

Task<AppUpdateInfoResult> StoreUpdateService::requestUpdateInfo() {
    ++infoRequests_;
    transcribe("update information requested");
    TaskSource<AppUpdateInfoResult> source;
    AppUpdateInfoResult answer;
    answer.error = outcome_.requestError;
    // After an error the information keeps its defaults, Unknown with both flags false, so a flow
    // started with it is refused.
    if (answer.succeeded()) {
        answer.info.availability = outcome_.availability;
        bool available = outcome_.availability == UpdateAvailability::UpdateAvailable;
        // An immediate update needs both the setting and an available build: with
        // UpdateNotAvailable the flag is false even if the setting is true.
        answer.info.immediateAllowed = available && outcome_.immediateAllowed;
        answer.info.flexibleAllowed = available;
    }
    // The callback holds its own copy of the source, which shares its state with the returned task
    // and keeps it alive until the answer arrives.
    queue_.post(outcome_.latencyFrames, [source, answer]() mutable {
        transcribe(answer.succeeded() ? "update information: " + describe(answer.info)
                                      : "update information failed: " + updateErrorCodeName(answer.error));
        source.complete(answer);
    });
    return source.task();
}

Task<UpdateFlowResult> StoreUpdateService::startUpdateFlow(const AppUpdateInfo& info,
                                                           const AppUpdateOptions& options) {
    TaskSource<UpdateFlowResult> source;
    if (!info.allows(options)) {
        transcribe("update flow refused: the update information does not allow it");
        // The task is completed with the value Failed, not faulted, so awaiting it does not throw.
        // It is settled before it is returned, and the flow is not counted.
        source.complete(UpdateFlowResult::Failed);
        return source.task();
    }
    ++flowsStarted_;
    transcribe(std::string("update flow started (") +
               (options.type == AppUpdateType::Immediate ? "immediate" : "flexible") + ")");
    UpdateFlowResult result = outcome_.flowResult;
    queue_.post(outcome_.latencyFrames, [source, result]() mutable {
        // A real store would now install the build and restart the game;
        // the stand-in only reports how the flow ended.
        transcribe("update flow " + updateFlowResultName(result));
        source.complete(result);
    });
    return source.task();
}

Task<AppUpdateInfoResult> AppUpdateManager::requestUpdateInfo() {
    return DeviceServices::current().storeUpdate().requestUpdateInfo();
}

Task<UpdateFlowResult> AppUpdateManager::startUpdate(const AppUpdateInfo& info,
                                                     const AppUpdateOptions& options) {
    return DeviceServices::current().storeUpdate().startUpdateFlow(info, options);
}

}  // namespace platform
