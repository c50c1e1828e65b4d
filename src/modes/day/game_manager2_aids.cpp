// The in-level interstitial loop, the weather buttons and the driving aids
// of the day city level.
#include "ads/callads.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/vehicle_controller.h"
#include "modes/common/driving_aids.h"
#include "modes/common/memory_bands.h"
#include "modes/day/day_levels.h"
#include "modes/day/game_manager2.h"

using engine::Engine;

namespace {

// Game seconds between two in-level interstitials, split around the countdown.
constexpr float kInterstitialLead = 70;
// One round from InterAd to the placement takes 70 + 3 = 73 game seconds, with the countdown panel
// shown for the last 3.
constexpr float kCountdown = 3;
// With the memory for it the weather buttons also change light and effects.
bool richSky() {
    return modes::richSkyMemory(Engine::current().device().systemMemoryMB());
}

// Takes channels on the 0 to 255 scale; dividing by a float keeps the fraction, so 173 becomes
// about 0.68 where an integer division would give 0.
void setAmbient(int r, int g, int b) {
    Engine::current().render().ambientLight = {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

void simpleInterstitial() {
    if (auto ads = callads::Instance()) ads->show_simple_inter();
}

}  // namespace

// ---- The in-level interstitial loop ----

void GameManager2::enginebtnfun() {
    if (auto button = enginebtn->get<engine::Button>()) button->interactable = false;
    if (enginebtn) enginebtn->child(0).hide();
    // Each call starts a separate routine, so the button is disabled above to keep a second tap
    // from running two loops side by side.
    InterAd();
}

// The connection and the config switch are tested again on each round. If either fails the loop
// simply ends, and it takes another call to start it again.
void GameManager2::InterAd() {
    if (Engine::current().device().online() && callads::GetBoolConfig("gameplay_inter"))
        startRoutine(showinterstitaldelay());
}

// Runs one round and then goes back through InterAd. stopAllRoutines, as in dooropenfun and
// complete, can cut it during the countdown, which is why both hide addcount themselves.
engine::Routine GameManager2::showinterstitaldelay() {
    co_await engine::wait(kInterstitialLead);
    addcount.show();
    co_await engine::wait(kCountdown);
    addcount.hide();
    if (auto ads = callads::Instance()) ads->gameplay_inter();
    InterAd();
}

// ---- Weather ----

void GameManager2::setSky(int index) {
    modes::showSky(skyboxesmat, index);
}

void GameManager2::daysky() {
    simpleInterstitial();
    const bool rich = richSky();
    // Without the memory the sun stays off and a full white ambient makes up for it.
    directionlight.setActive(rich);
    if (rich)
        setAmbient(173, 173, 173);
    else
        setAmbient(255, 255, 255);
    setSky(0);
    skyboxobjects[0].hide();
    stopSound(day::kRainLoop);
    mainfloorcity[0].show();
    mainfloorcity[1].hide();
}

void GameManager2::Eveningsky() {
    simpleInterstitial();
    setSky(1);
    // On low memory only the skybox changes. badalsky returns at the same test before it starts
    // the rain or swaps the floor, so there is nothing to undo here.
    if (!richSky()) return;
    setAmbient(251, 209, 177);
    stopSound(day::kRainLoop);
    skyboxobjects[0].hide();
    mainfloorcity[0].show();
    mainfloorcity[1].hide();
}

void GameManager2::badalsky() {
    simpleInterstitial();
    directionlight.hide();
    setSky(2);
    if (!richSky()) return;
    setAmbient(191, 191, 191);
    // The wet look is three things together: floor 1 in place of floor 0, the sky object and the
    // rain loop. A new part added here must also be undone in daysky and Eveningsky.
    mainfloorcity[1].show();
    mainfloorcity[0].hide();
    skyboxobjects[0].show();
    playSound(day::kRainLoop);
}

// ---- Horns, speeds, cruise, announcements ----

void GameManager2::horn() {
    playSound(day::kHorn);
}
void GameManager2::horn2() {
    playSound(day::kHorn2);
}
void GameManager2::horn3() {
    playSound(day::kHorn3);
}
void GameManager2::horn4() {
    playSound(day::kHorn4);
}

namespace {
// Acts on the vehicle being driven at the moment of the call. The value is not kept, so with no
// vehicle the choice is lost.
void setTopSpeed(float kmh) {
    if (auto vehicle = kit::PlayerVehicle::current()) {
        vehicle->maxSpeed = kmh;
    } else {
        engine::Log::warning("GameManager2: no vehicle is being driven; the top speed is left alone");
    }
}
}  // namespace

void GameManager2::speed1x() {
    setTopSpeed(70);
}
void GameManager2::speed2x() {
    setTopSpeed(90);
}
void GameManager2::speed3x() {
    setTopSpeed(110);
}

void GameManager2::Cruze() {
    setVehicleDrag(day::kDrivingDrag);
    modes::holdCruise(racebtn, cruizebtn, true);
}

void GameManager2::Cruzeoff() {
    modes::holdCruise(racebtn, cruizebtn, false);
}

// The buttons count from 1: elan1 passes 1 and elan5 passes 5.
void GameManager2::announce(int number) {
    modes::playAnnouncement(elanbuttons, allsounds, day::kFirstAnnouncement, day::kAnnouncementCount, number);
}

void GameManager2::elan1() {
    announce(1);
}
void GameManager2::elan2() {
    announce(2);
}
void GameManager2::elan3() {
    announce(3);
}
void GameManager2::elan4() {
    announce(4);
}
void GameManager2::elan5() {
    announce(5);
}

void GameManager2::dragon() {
    mobiledrag.show();
}
void GameManager2::dragoff() {
    mobiledrag.hide();
}
void GameManager2::fogon() {
    Engine::current().render().fog = true;
}
void GameManager2::fogoff() {
    Engine::current().render().fog = false;
}
void GameManager2::racedabao() {
    setVehicleDrag(day::kDrivingDrag);
}
void GameManager2::racechoro() {
    setVehicleDrag(day::kDrivingDrag);
}
