/*
 * Starts, pauses, resumes, pays for and leaves a driving level. Game time and master volume belong
 * to the engine, not to a panel, so a value set here holds until another step sets it again:
 * pauseLevel() changes both, and runLevel() and resumeLevel() return both to 1. LevelPay keeps a
 * running sum that pay() raises and show() prints, so a payment has to come before show() to
 * appear.
 */
#include "modes/common/level_panels.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/render_settings.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "shell/saved_keys.h"
#include "shell/scene_names.h"

using engine::Engine;

namespace modes {

void runLevel() {
    Engine& e = Engine::current();
    engine::Time::setTimeScale(1);
    e.render().targetFrameRate = 0;
    e.audio().setMasterVolume(1);
    e.render().sleepTimeout = engine::RenderSettings::kNeverSleep;
}

void openLevel(const engine::Ref<engine::GameObject>& levelRoot, const engine::Ref<engine::GameObject>& start,
               const engine::Ref<engine::GameObject>& vehicle) {
    levelRoot.show();
    // Posed before it is shown, so the vehicle first appears at the start; without a start it
    // keeps its present pose.
    if (start && vehicle) vehicle->transform().copyPose(start->transform());
    vehicle.show();
}

void setVolume(float volume) {
    Engine::current().audio().setMasterVolume(volume);
}

void setText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

void LevelPay::pay(int coins, std::initializer_list<std::string> completionKeys) {
    coins::credit(coins);
    // Payments add up: 100 and then 200 leave 300 here, which show() prints as the level's pay.
    paid_ += coins;
    for (const std::string& key : completionKeys) engine::Prefs::setInt(key, keys::kFlagSet);
}

void LevelPay::show(std::initializer_list<engine::Ref<engine::Text>> paidTexts,
                    std::initializer_list<engine::Ref<engine::Text>> balanceTexts) const {
    for (const auto& text : paidTexts) setText(text, std::to_string(paid_));
    const std::string balance = std::to_string(coins::balance());
    for (const auto& text : balanceTexts) setText(text, balance);
}

void pauseLevel(const engine::Ref<engine::GameObject>& pausePanel, float timeScale) {
    setVolume(0);
    pausePanel.show();
    engine::Time::setTimeScale(timeScale);
}

void resumeLevel(const engine::Ref<engine::GameObject>& pausePanel) {
    pausePanel.hide();
    setVolume(1);
    engine::Time::setTimeScale(1);
}

void leaveForMainMenu() {
    engine::Time::setTimeScale(0);
    Engine::current().scenes().load(scenes::kMainmenu);
    // A pause leaves the master volume at 0, so it is raised here for the menu.
    setVolume(1);
}

engine::Routine reloadAfter(float firstWait, float secondWait, int* levelIndex) {
    co_await engine::wait(firstWait);
    co_await engine::wait(secondWait);
    // Used only after both waits, so the index must outlive them.
    if (levelIndex) *levelIndex += 1;
    Engine::current().scenes().reload();
}

namespace {

void holdStill(const engine::Ref<engine::GameObject>& vehicle, bool held) {
    if (!vehicle) return;
    if (auto body = vehicle->get<engine::Rigidbody>()) {
        body->isKinematic = held;
        body->interpolate = !held;
    }
}

}  // namespace

// The references are taken by value because the coroutine resumes when the caller's own arguments
// may be gone.
engine::Routine putBackAtStart(engine::Ref<engine::GameObject> vehicle,
                               engine::Ref<engine::GameObject> start) {
    if (!vehicle) co_return;
    holdStill(vehicle, true);
    if (start) vehicle->transform().copyPose(start->transform());
    co_await engine::wait(0.5);
    holdStill(vehicle, false);
}

}  // namespace modes
