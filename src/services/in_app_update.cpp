#include "services/in_app_update.h"
#include "engine/run_context.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

namespace {
bool onAndroid() {
    return engine::Engine::current().device().platform() == engine::Platform::Android;
}
}  // namespace

void InAppUpdate::awake() {
    if (Instance && Instance.get() != this) {
        object().destroy();
        return;
    }
    Instance = *this;
    // Below another object it lives as long as that one does.
    if (!object().parent()) engine::Engine::current().scenes().markPersistent(object());
    if (onAndroid()) appUpdateManager.emplace();
}

void InAppUpdate::start() {
    if (Instance.get() != this) return;
    if (AskToUpdate && onAndroid()) startRoutine(CheckForUpdate());
}

engine::Routine InAppUpdate::CheckForUpdate() {
    if (!appUpdateManager) co_return;
    // The task is polled once per frame until the store answers.
    const platform::AppUpdateInfoResult answer = co_await appUpdateManager->requestUpdateInfo();
    if (answer.error == platform::UpdateErrorCode::ErrorUnknown) engine::Log::error("there is some errors");
    if (answer.succeeded()) {
        auto options = platform::AppUpdateOptions::immediate();
        if (answer.info.availability == platform::UpdateAvailability::UpdateAvailable &&
            answer.info.allows(options))
            co_await StartImmediateUpdate(answer.info, options);
    } else {
        engine::Log::error("there is no update for now");
    }
}

engine::Routine InAppUpdate::StartImmediateUpdate(platform::AppUpdateInfo info,
                                                  platform::AppUpdateOptions options) {
    if (!appUpdateManager) co_return;
    // The store's own screen reports how it went; the game has nothing to add.
    co_await appUpdateManager->startUpdate(info, options);
}

void InAppUpdate::describe(engine::Layout<InAppUpdate>& l) {
    l.field(COACHLINE_FIELD(InAppUpdate, AskToUpdate));
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(InAppUpdate::Instance);
