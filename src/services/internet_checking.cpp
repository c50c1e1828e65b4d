/*
 * Polls the device's connection on each update and covers the paused game with a panel while it is
 * offline. The flag isInternetPanelActive makes the work happen only on a change: going offline
 * saves the time scale and sets it to 0, and coming back hides the panel and restores the saved
 * scale.
 */
#include "services/internet_checking.h"
#include "engine/run_context.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "platform/device_services.h"

void InternetChecking::awake() {
    if (instance && instance.get() != this) {
        object().destroy();
        return;
    }
    instance = *this;
    engine::Engine::current().scenes().markPersistent(object());
}

void InternetChecking::update() {
    // Keeps a duplicate from saving the 0 set by the first as the scale to restore.
    if (instance.get() != this) return;
    if (engine::Engine::current().device().online()) {
        if (isInternetPanelActive) {
            isInternetPanelActive = false;
            InternetPanel.hide();
            engine::Time::setTimeScale(currentTimeScale);
        }
    } else if (!isInternetPanelActive) {
        isInternetPanelActive = true;
        // Must be read before the scale is set to 0 below. A game already paused at 0 goes back to
        // 0.
        currentTimeScale = engine::Time::timeScale();
        InternetPanel.show();
        engine::Time::setTimeScale(0);
    }
}

void InternetChecking::RetryConnection() {
    // Restored before the flag is cleared, so if the device is still offline the next update saves
    // the real scale, not 0, and pauses again.
    engine::Time::setTimeScale(currentTimeScale);
    // Outside a frame (a tap between frames) the frame has already ended.
    if (engine::Engine::current().inFrame())
        startRoutine(clearPanelFlagAtEndOfFrame());
    else
        isInternetPanelActive = false;
}

engine::Routine InternetChecking::clearPanelFlagAtEndOfFrame() {
    co_await engine::endOfFrame();
    isInternetPanelActive = false;
}

void InternetChecking::TurnOnData() {
    std::string error = platform::DeviceServices::current().wifiSettings().startActivity(
        platform::WifiSettingsOpener::kWifiSettingsAction);
    if (!error.empty()) engine::Log::info("Error opening Wi-Fi settings: " + error);
}

void InternetChecking::describe(engine::Layout<InternetChecking>& l) {
    l.field(COACHLINE_FIELD(InternetChecking, InternetPanel));
    l.op("RetryConnection", &InternetChecking::RetryConnection);
    l.op("TurnOnData", &InternetChecking::TurnOnData);
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(InternetChecking::instance);
