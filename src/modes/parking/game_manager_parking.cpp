/*
 * Prepares a parking level when its scene starts and serves the buttons pressed while driving. The
 * start fits the graphics to the device's memory, opens the picked level with the picked vehicle,
 * and then applies the level's sky, which can replace the ambient light set by the memory step.
 * Level and vehicle come from static selections that are read again at each call. The weather
 * buttons change the same sky, rain and light as the level's own sky, and add the floor; rain and
 * tinted light are started only when the device has enough memory.
 */
#include "modes/parking/game_manager_parking.h"
#include "modes/common/driving_aids.h"
#include "modes/common/level_panels.h"
#include "modes/common/memory_bands.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "kit/vehicle_controller.h"
#include "menus/selection.h"
#include "modes/parking/parking_levels.h"

using engine::Engine;

namespace {

// Turns 0 to 255 channels into 0 to 1 with full alpha: 191 becomes about 0.75. The float divisor
// matters, since integer division would turn every channel below 255 into 0.
engine::Color ambient(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

bool richSky() {
    return modes::richSkyMemory(Engine::current().device().systemMemoryMB());
}

// What each memory band sets: the roomy band lights the sun under a grey ambient, the
// others leave it off under white.
constexpr modes::ByMemoryBand<modes::SunlitBandGraphics> kGraphicsByMemory{
    {{0, 300, std::nullopt}, true, 160},
    {{1, 150, std::nullopt}, false, 255},
    {{2, 100, std::nullopt}, false, 255},
};

// The limit goes to the vehicle being driven at that moment and is not stored, so a press without
// one has no later effect.
void setTopSpeed(float kmh) {
    if (auto vehicle = kit::PlayerVehicle::current()) {
        vehicle->maxSpeed = kmh;
    } else {
        engine::Log::warning("GameManagerParking: no vehicle is being driven; the top speed is left alone");
    }
}

}  // namespace

// ---- Scene start ----

void GameManagerParking::start() {
    Engine& e = Engine::current();
    // Must come before applyLevelSky, or the band's grey or white ambient would overwrite the tint
    // of a rain or evening level.
    adjustGraphicsToMemory();
    Audio = e.randomRange(0, 5);
    modes::runLevel();

    // One index serves both lists, so entry L of startpos has to be the start pose of entry L of
    // levels.
    const int L = level();
    modes::openLevel(levels[L], startpos[L], vehicle());
    applyLevelSky();
}

void GameManagerParking::adjustGraphicsToMemory() {
    Engine& e = Engine::current();
    const modes::SunlitBandGraphics& band = kGraphicsByMemory[modes::memoryBand(e.device().systemMemoryMB())];
    const float farClip = modes::applySunlitBand(e.render(), band, directionlight);
    // The far clip distance belongs to the camera, not to the render settings, so it is returned
    // by the band step and set here.
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->farClipPlane = farClip;
}

void GameManagerParking::applyLevelSky() {
    auto sky = parking::levelSky(level());
    if (!sky) return;  // the level index was reported when the level was shown
    Engine& e = Engine::current();
    switch (*sky) {
        case parking::Sky::Day:
            setSky(parking::kDaySky);
            skyboxobjects[parking::kRainEffect].hide();
            allsounds[parking::kRainLoop]->stop();
            break;
        case parking::Sky::Rain:
            // The sun goes off and the rainy sky is shown on every device; the grey light, rain
            // effect and rain loop also need enough memory.
            directionlight.hide();
            setSky(parking::kRainySky);
            if (richSky()) {
                e.render().ambientLight = ambient(191, 191, 191);
                skyboxobjects[parking::kRainEffect].show();
                playSound(parking::kRainLoop);
            }
            break;
        case parking::Sky::Evening:
            setSky(parking::kEveningSky);
            if (richSky()) {
                e.render().ambientLight = ambient(251, 209, 177);
                allsounds[parking::kRainLoop]->stop();
                skyboxobjects[parking::kRainEffect].hide();
            }
            break;
    }
}

void GameManagerParking::setSky(int index) {
    modes::showSky(skyboxesmat, index);
}

// ---- Weather buttons ----

void GameManagerParking::daysky() {
    // Needs no memory check: plain white removes the tint left by Eveningsky or badalsky.
    Engine::current().render().ambientLight = ambient(255, 255, 255);
    setSky(parking::kDaySky);
    skyboxobjects[parking::kRainEffect].hide();
    allsounds[parking::kRainLoop]->stop();
    mainfloorcity[parking::kClearFloor].show();
    mainfloorcity[parking::kWetFloor].hide();
}

void GameManagerParking::Eveningsky() {
    setSky(parking::kEveningSky);
    // With little memory only the sky changes. Skipping the rain's shutdown fits, because badalsky
    // and the rain level start rain only behind this same check.
    if (!richSky()) return;
    Engine::current().render().ambientLight = ambient(251, 209, 177);
    allsounds[parking::kRainLoop]->stop();
    skyboxobjects[parking::kRainEffect].hide();
    mainfloorcity[parking::kClearFloor].show();
    mainfloorcity[parking::kWetFloor].hide();
}

void GameManagerParking::badalsky() {
    setSky(parking::kRainySky);
    if (!richSky()) return;
    Engine::current().render().ambientLight = ambient(191, 191, 191);
    // The wet and clear floors are switched as a pair, so that one is shown while the other is
    // hidden.
    mainfloorcity[parking::kWetFloor].show();
    mainfloorcity[parking::kClearFloor].hide();
    skyboxobjects[parking::kRainEffect].show();
    playSound(parking::kRainLoop);
}

// ---- Driving aids ----

void GameManagerParking::horn() {
    playSound(parking::kHorn);
}

void GameManagerParking::horn2() {
    playSound(parking::kHorn2);
}

// The three speed buttons set fixed top speeds of 70, 80 and 90 km/h, not multiples of a base
// speed.
void GameManagerParking::speed1x() {
    setTopSpeed(70);
}

void GameManagerParking::speed2x() {
    setTopSpeed(80);
}

void GameManagerParking::speed3x() {
    setTopSpeed(90);
}

void GameManagerParking::Cruze() {
    setCruise(true);
}

void GameManagerParking::Cruzeoff() {
    setCruise(false);
}

// Cruze and Cruzeoff both pass through here, so the same pair of buttons is handled in either
// direction.
void GameManagerParking::setCruise(bool on) {
    modes::holdCruise(racebtn, cruizebtn, on);
}

// Announcement numbers count from 1. The five buttons pass the fixed values 1 to 5, so announce
// makes no range check of its own.
void GameManagerParking::elan1() {
    announce(1);
}
void GameManagerParking::elan2() {
    announce(2);
}
void GameManagerParking::elan3() {
    announce(3);
}
void GameManagerParking::elan4() {
    announce(4);
}
void GameManagerParking::elan5() {
    announce(5);
}

// Announcement N lights its own button and plays alone among the five.
void GameManagerParking::announce(int number) {
    modes::playAnnouncement(elanbuttons, allsounds, parking::kFirstAnnouncement, parking::kAnnouncementCount,
                            number);
}

// ---- Shared helpers ----

int GameManagerParking::level() const {
    // Being static, the number outlives a scene reload, which is how nextDelay hands the next
    // level to the new scene.
    return LevelSelectionParking::LevelNo;
}

GameManagerParking::ObjectRef GameManagerParking::vehicle() const {
    // The garage's index is used directly, so Players must keep the garage's order.
    return Players[Vehicalselection::_index];
}

void GameManagerParking::setDrivingCamera(bool on) {
    // Only the Camera component is switched; the rig object itself stays as it is.
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->setEnabled(on);
}

void GameManagerParking::playSound(int index) {
    allsounds[index]->play();
}
