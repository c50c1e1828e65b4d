// The offroad level's skies, fog and driving aids: the weather buttons, the
// snow and fog some levels start with, horns, top speeds, cruise, the
// accelerator's drag and the five announcements.
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/vehicle_controller.h"
#include "modes/common/driving_aids.h"
#include "modes/offroad/gamemanageroffroad.h"
#include "modes/offroad/offroad_levels.h"

using engine::Engine;

namespace {

engine::Color ambient(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

bool weatherMemory() {
    return Gamemanageroffroad::memoryAbove(offroad::kWeatherMemoryMB);
}

void setTopSpeed(float kmh) {
    if (auto vehicle = kit::PlayerVehicle::current()) {
        vehicle->maxSpeed = kmh;
    } else {
        engine::Log::warning("Gamemanageroffroad: no vehicle is being driven; the top speed is left alone");
    }
}

}  // namespace

void Gamemanageroffroad::setSky(int index) {
    modes::showSky(skyboxesmat, index);
}

// The snow a level starts with: no sun, the storm sky, and on devices with
// the memory for it the grey light and the falling snow.
void Gamemanageroffroad::snowSky() {
    directionlight.hide();
    setSky(offroad::kStormSky);
    if (!weatherMemory()) return;
    Engine::current().render().ambientLight = ambient(191, 191, 191);
    skyboxobjects[offroad::kSnowEffect].show();
    skyboxobjects[offroad::kRainEffect].hide();
}

// The fog a level starts with, and its button, where the device can afford it.
void Gamemanageroffroad::fog() {
    if (!memoryAbove(offroad::kMiddleMemoryMB)) return;
    Engine::current().render().fog = true;
    Engine::current().render().fogDensity = offroad::kFogDensity;
    fogbtn.show();
}

// ---- Weather buttons ----

void Gamemanageroffroad::daysky() {
    Engine& e = Engine::current();
    if (weatherMemory()) {
        directionlight.show();
        e.render().ambientLight = ambient(160, 160, 160);
    } else {
        e.render().ambientLight = ambient(255, 255, 255);
    }
    setSky(offroad::kDaySky);
    skyboxobjects[offroad::kRainEffect].hide();
    skyboxobjects[offroad::kSnowEffect].hide();
    stopSound(offroad::kRainLoop);
}

void Gamemanageroffroad::Eveningsky() {
    directionlight.hide();
    setSky(offroad::kEveningSky);
    if (!weatherMemory()) return;
    Engine::current().render().ambientLight = ambient(251, 209, 177);
    stopSound(offroad::kRainLoop);
    skyboxobjects[offroad::kRainEffect].hide();
}

void Gamemanageroffroad::badalsky() {
    directionlight.hide();
    setSky(offroad::kStormSky);
    if (!weatherMemory()) return;
    Engine::current().render().ambientLight = ambient(191, 191, 191);
    skyboxobjects[offroad::kRainEffect].show();
    skyboxobjects[offroad::kSnowEffect].hide();
    playSound(offroad::kRainLoop);
}

void Gamemanageroffroad::snowsky() {
    directionlight.hide();
    setSky(offroad::kStormSky);
    if (!weatherMemory()) return;
    Engine::current().render().ambientLight = ambient(191, 191, 191);
    skyboxobjects[offroad::kSnowEffect].show();
    skyboxobjects[offroad::kRainEffect].hide();
    playSound(offroad::kRainLoop);
}

void Gamemanageroffroad::fogon() {
    if (memoryAbove(offroad::kMiddleMemoryMB)) Engine::current().render().fog = true;
}

void Gamemanageroffroad::fogoff() {
    Engine::current().render().fog = false;
}

// ---- Driving aids ----

void Gamemanageroffroad::horn() {
    playSound(offroad::kHorn);
}

void Gamemanageroffroad::horn2() {
    playSound(offroad::kHorn2);
}

void Gamemanageroffroad::speed1x() {
    setTopSpeed(70);
}

void Gamemanageroffroad::speed2x() {
    setTopSpeed(80);
}

void Gamemanageroffroad::speed3x() {
    setTopSpeed(90);
}

void Gamemanageroffroad::Cruze() {
    setVehicleDrag(offroad::kDrivingDrag);
    setCruise(true);
}

void Gamemanageroffroad::Cruzeoff() {
    setCruise(false);
}

void Gamemanageroffroad::setCruise(bool on) {
    modes::holdCruise(racebtn, cruizebtn, on);
}

void Gamemanageroffroad::racedabao() {
    setVehicleDrag(offroad::kDrivingDrag);
}

void Gamemanageroffroad::racechoro() {
    setVehicleDrag(offroad::kPedalUpDrag);
}

void Gamemanageroffroad::elan1() {
    announce(1);
}
void Gamemanageroffroad::elan2() {
    announce(2);
}
void Gamemanageroffroad::elan3() {
    announce(3);
}
void Gamemanageroffroad::elan4() {
    announce(4);
}
void Gamemanageroffroad::elan5() {
    announce(5);
}

// Announcement N lights its own button and plays alone among the five.
void Gamemanageroffroad::announce(int number) {
    modes::playAnnouncement(elanbuttons, allsounds, offroad::kFirstAnnouncement, offroad::kAnnouncementCount,
                            number);
}
