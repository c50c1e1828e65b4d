// The driving aids of the route level: the engine button and the in-level
// interstitial loop it starts, indicators, horns, top speeds, the look
// camera, sound and the sky buttons.
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "kit/vehicle_controller.h"
#include "modes/common/driving_aids.h"
#include "modes/common/memory_bands.h"
#include "modes/route/gameplay_controller.h"
#include "modes/route/route_ads.h"
#include "modes/route/route_bus.h"
#include "modes/route/route_levels.h"
#include "shell/saved_keys.h"

using engine::Engine;

namespace {

// Seconds of play between two in-level interstitials, split around the countdown.
constexpr float kInterstitialLead = 70;
constexpr float kCountdown = 3;

engine::Color ambient(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1 / 255.0f};
}

}  // namespace

void GameplayController::enginebtnfun() {
    if (level() == route::kFrozenBusLevel) busBody()->isKinematic = false;
    if (auto button = enginebtn->get<engine::Button>()) button->interactable = false;
    if (enginebtn) enginebtn->child(0).hide();  // its hint
    ObjectRef lights = FindNestedChildByName(bus(), route::kLightsName);
    if (lights) {
        lights.show();
    } else {
        engine::Log::warning("Lights object not found in car hierarchy!");
    }
    InterAd();
}

void GameplayController::InterAd() {
    if (Engine::current().device().online() && route::ads::gameplayInterEnabled())
        startRoutine(showinterstitaldelay());
}

engine::Routine GameplayController::showinterstitaldelay() {
    co_await engine::wait(kInterstitialLead);
    addcount.show();
    co_await engine::wait(kCountdown);
    addcount.hide();
    route::ads::gameplay_inter();
    InterAd();
}

// The indicators are visual only: at most one highlight shows, and the bus's lamps
// blink on that side (its animator carries the switch to the model).
void GameplayController::ToggleIndicatorleft() {
    isRightSelected = false;
    isLeftSelected = !isLeftSelected;
    showIndicators();
}

void GameplayController::ToggleIndicatorright() {
    isLeftSelected = false;
    isRightSelected = !isRightSelected;
    showIndicators();
}

void GameplayController::showIndicators() {
    indicatorselect[0].setActive(isRightSelected);
    indicatorselect[1].setActive(isLeftSelected);
    ObjectRef player = bus();
    if (!player) return;
    if (auto animator = player->get<engine::Animator>()) {
        animator->setBool("indicator left", isLeftSelected);
        animator->setBool("indicator right", isRightSelected);
    }
}

void GameplayController::horn1() {
    playSound(route::kHorn1);
}
void GameplayController::horn2() {
    playSound(route::kHorn2);
}
void GameplayController::horn3() {
    playSound(route::kHorn3);
}
void GameplayController::horn4() {
    playSound(route::kHorn4);
}

namespace {
void setTopSpeed(const engine::Ref<engine::GameObject>& bus, float kmh) {
    if (auto vehicle = bus->get<kit::VehicleController>()) vehicle->maxSpeed = kmh;
}
}  // namespace

void GameplayController::speed1x() {
    setTopSpeed(bus(), 90);
}
void GameplayController::speed2x() {
    setTopSpeed(bus(), 120);
}
void GameplayController::speed3x() {
    setTopSpeed(bus(), 140);
}

void GameplayController::dragon() {
    mobiledrag.show();
}
void GameplayController::dragoff() {
    mobiledrag.hide();
}

void GameplayController::soundon() {
    Engine::current().audio().setMasterVolume(keys::volumeSetting());
}
void GameplayController::soundoff() {
    Engine::current().audio().setMasterVolume(0);
}

void GameplayController::setSky(int index) {
    modes::showSky(skyboxesmat, index);
}

void GameplayController::daysky() {
    Engine::current().render().ambientLight = ambient(255, 255, 255);
    setSky(0);
    allsounds[route::kHorn1]->stop();
}

void GameplayController::Eveningsky() {
    setSky(1);
    // With the memory for it the sky buttons also change the ambient light.
    if (modes::richSkyMemory(Engine::current().device().systemMemoryMB())) {
        Engine::current().render().ambientLight = ambient(251, 209, 177);
        allsounds[route::kHorn1]->stop();
    }
}

void GameplayController::badalsky() {
    setSky(2);
    // With the memory for it the sky buttons also change the ambient light.
    if (modes::richSkyMemory(Engine::current().device().systemMemoryMB())) {
        Engine::current().render().ambientLight = ambient(191, 191, 191);
        playSound(route::kHorn1);
    }
}

void GameplayController::snowsky() {
    badalsky();
}
