/*
 * Keeps one share control alive across scene changes and hands its text to the platform's share
 * sheet. awake() has to run before ShareGame(), because it fills in the link that shareText()
 * appends.
 */
#include "presentation/native_share_manager.h"
#include "engine/run_context.h"

#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "platform/device_services.h"
#include "platform/settings.h"

void NativeShareManager::awake() {
    if (instance && instance.get() != this) {
        // A second control destroys its own object and returns before it can replace `instance` or
        // mark itself persistent.
        object().destroy();
        return;
    }
    instance = *this;
    shareURL = platform::Settings::current().links.share;
    engine::Engine::current().scenes().markPersistent(object());
}

void NativeShareManager::ShareGame() {
    platform::ShareIntent intent;
    intent.action = platform::ShareIntent::kActionSend;
    intent.type = "text/plain";
    intent.extraText = shareText();
    intent.chooserTitle = "Share via";
    platform::DeviceServices::current().shareSheet().share(intent);
}

void NativeShareManager::describe(engine::Layout<NativeShareManager>& l) {
    l.field(COACHLINE_FIELD(NativeShareManager, shareMessage));
    l.op("ShareGame", &NativeShareManager::ShareGame);
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(NativeShareManager::instance);
