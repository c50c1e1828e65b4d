/*
 * Implements the helpers with which tests drive an engine from outside its frame loop. Game code
 * asks for scene loads that normally wait for a frame, so press and call finish by applying a
 * pending load, and the caller sees the new scene on return.
 */
#include "support/engine_fixture.h"

namespace testing_support {

namespace {
bool quietLog() {
    engine::Log::setTerminalEnabled(false);
    return true;
}
}  // namespace

EngineFixture::EngineFixture() : EngineFixture(engine::EngineOptions{}) {}

// The comma expression turns terminal logging off before the engine is built, so its start-up
// messages stay quiet too. The log capture is declared ahead of the engine and already exists by
// then.
EngineFixture::EngineFixture(engine::EngineOptions options) : engine((quietLog(), std::move(options))) {
    // Tests decide about the network themselves; the machine's own may come and go.
    engine.device().overrideReachability(engine::Reachability::ViaLocalAreaNetwork);
}

void EngineFixture::loadLayout(const std::string& json, std::string sceneName) {
    engine.scenes().loadFromText(std::move(sceneName), json);
}

void EngineFixture::stepFrames(int frames, double fps) {
    for (int i = 0; i < frames; ++i) engine.step(1.0 / fps);
}

bool EngineFixture::press(std::string_view name) {
    auto button = engine::Button::findPressable(name);
    bool pressed = button && button->press();
    applyPendingLoads();
    return pressed;
}

bool EngineFixture::call(std::string_view typeName, std::string_view operation, const engine::OpArg& arg) {
    engine::Component* target = nullptr;
    engine::SceneManager::forEachObject([&](engine::GameObject& o) {
        target = o.componentOfType(typeName);
        // Stops at the first match; going on would let a later object without the component set
        // target back to null.
        return target == nullptr;
    });
    bool called = target && target->callOperation(operation, arg);
    applyPendingLoads();
    return called;
}

void EngineFixture::applyPendingLoads() {
    if (engine.scenes().hasPending()) engine.scenes().applyPending();
}

engine::Ref<engine::GameObject> EngineFixture::find(std::string_view name, bool includeInactive) {
    return engine::SceneManager::find(name, includeInactive);
}

}  // namespace testing_support
