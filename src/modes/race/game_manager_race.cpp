/*
 * Runs a race level from scene start until the player may drive, then the time trial's clock.
 * start() opens the level and launches cam1(), a routine that waits out the intro shot and the
 * counting overlay, gives back the controls and then either enables the opponents or starts
 * countdown(). Level and vehicle are looked up from the menus' static selections, while result_
 * and Timerisrunning are shared with the scripts on the vehicle and the finish zone.
 */
#include "modes/race/game_manager_race.h"
#include "modes/common/driving_aids.h"
#include "modes/common/level_panels.h"

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/widgets.h"
#include "kit/ai_driver.h"
#include "kit/vehicle_controller.h"
#include "menus/selection.h"
#include "modes/race/race_levels.h"

using engine::Engine;

namespace {

// Scales channels of 0 to 255 down to 0 to 1: 251, 209, 177 becomes about 0.98, 0.82, 0.69.
engine::Color ambient(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Gates the light and rain changes of the evening and rainy skies; daysky() applies its own
// without asking.
bool richSky() {
    return modes::richSkyMemory(Engine::current().device().systemMemoryMB());
}

void setTopSpeed(float kmh) {
    if (auto vehicle = kit::PlayerVehicle::current()) {
        vehicle->maxSpeed = kmh;
    } else {
        engine::Log::warning("GameManagerRace: no vehicle is being driven; the top speed is left alone");
    }
}

// The clock shows whole seconds, halves going to the even number.
std::string clockText(float seconds) {
    return "Time: " + std::to_string(static_cast<long long>(std::nearbyint(seconds))) + "s";
}

}  // namespace

// ---- Scene start ----

void GameManagerRace::start() {
    Engine& e = Engine::current();
    adjustGraphicsToMemory();
    Audio = e.randomRange(0, 5);
    modes::runLevel();

    const int L = level();
    modes::openLevel(levels[L], startpos[L], vehicle());
    startIntro();
}

void GameManagerRace::adjustGraphicsToMemory() {
    auto farClip = race::farClipForMemory(Engine::current().device().systemMemoryMB());
    if (!farClip) return;  // a band edge: the camera keeps its own
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->farClipPlane = *farClip;
}

// The level's intro shot over hidden controls, with its own sound.
void GameManagerRace::startIntro() {
    const int L = level();
    ui.hide();
    setDrivingCamera(false);
    Level_cams[L].show();
    if (auto plan = race::levelPlan(L)) playSound(plan->introSound);
    startRoutine(cam1());
}

// An opponent race waits 22 s and then 5 s, a time trial 10 s and then 8 s; skipping shortens only
// the first wait.
engine::Routine GameManagerRace::cam1() {
    const int L = level();
    auto plan = race::levelPlan(L);
    if (plan) {
        // Cleared before the button shows, because SkipIntro() ignores presses once it is set.
        introSkipped_ = false;
        skipbtn.show();
        const float introEnd = engine::Time::time() + plan->introSeconds;
        co_await engine::until(
            [this, introEnd] { return introSkipped_ || engine::Time::time() >= introEnd; });
        skipbtn.hide();
        // "3", "2", "1", "GO!" each take a quarter of the overlay's time.
        counting.show();
        ObjectRef words = counting ? counting->findChild("countingtext") : ObjectRef();
        auto text = words ? words->get<engine::Text>() : engine::Ref<engine::Text>();
        // Each step ends at its own time from the overlay's start, so that the four end with the overlay.
        const float overlayStart = engine::Time::time();
        const char* const steps[] = {"3", "2", "1", "GO!"};
        for (int i = 0; i < 4; ++i) {
            if (text) text->text = steps[i];
            // With a 5 s overlay the steps end 1.25, 2.5, 3.75 and 5 s after its start. Measuring
            // from the start keeps late frames from adding up.
            const float stepEnd = overlayStart + plan->overlaySeconds * static_cast<float>(i + 1) / 4;
            co_await engine::until([stepEnd] { return engine::Time::time() >= stepEnd; });
        }
    } else {
        engine::Log::error("GameManagerRace: level " + std::to_string(L) +
                           " is not a race level; it starts without an intro, opponents or clock");
    }
    Level_cams[L].hide();
    // A skipped intro can leave its sound still playing.
    if (plan) allsounds[plan->introSound]->stop();
    counting.hide();
    setDrivingCamera(true);
    ui.show();
    if (!plan) co_return;
    if (plan->kind == race::Kind::Opponents) {
        releaseOpponents();
        if (plan->applause) playSound(race::kApplause);
    } else {
        playSound(race::kApplause);
        Timerimage.show();
        startRoutine(countdown());
    }
}

// Works only while the skip button is active, so a second press or one outside the intro does
// nothing. It just sets the flag that cam1() is waiting on.
void GameManagerRace::SkipIntro() {
    if (introSkipped_ || !skipbtn || !skipbtn->activeSelf()) return;
    introSkipped_ = true;
    Engine::current().transcript().add("race", "intro skipped");
}

void GameManagerRace::releaseOpponents() {
    auto plan = race::levelPlan(level());
    if (!plan) return;
    // The plan holds positions in enemybus: level 3 enables entries 2 and 3. Slots past
    // opponentCount are filled with 0 and would wrongly name entry 0.
    for (int k = 0; k < plan->opponentCount; ++k) {
        const int index = plan->opponents[static_cast<size_t>(k)];
        ObjectRef opponent = enemybus[index];
        if (!opponent) continue;  // reported by the list
        if (auto driver = opponent->get<kit::AIDriver>()) {
            driver->setEnabled(true);
        } else {
            engine::Log::error("GameManagerRace: opponent \"" + opponent->name() + "\" (enemybus " +
                               std::to_string(index) + ") has no AIDriver; it stays at the start");
        }
    }
}

// ---- The time trial's clock ----

engine::Routine GameManagerRace::countdown() {
    Timerisrunning = true;
    // A checkpoint may overwrite countdownTime during the wait: set to 15, it drops to 14 at the
    // next tick, and that is what the label shows.
    while (countdownTime > 0) {
        if (countdownText) countdownText->text = clockText(countdownTime);
        co_await engine::wait(1);
        // A stopped clock keeps showing the same time and never runs out.
        if (Timerisrunning) countdownTime -= 1;
    }
    if (countdownText) countdownText->text = "Time's up!";
    // Recorded before the delayed "fail", so that reaching the "final" zone in the meantime no
    // longer counts as a win.
    decide(Result::Lost);
    ui.hide();
    if (ObjectRef player = vehicle())
        if (auto body = player->get<engine::Rigidbody>()) body->drag = race::kTimeUpDrag;
    loseimg.show();
    invoke("fail", race::kToFail);
}

// ---- Weather buttons ----

void GameManagerRace::daysky() {
    Engine::current().render().ambientLight = ambient(255, 255, 255);
    setSky(race::kDaySky);
    skyboxobjects[race::kRainEffect].hide();
    allsounds[race::kRainLoop]->stop();
}

void GameManagerRace::Eveningsky() {
    setSky(race::kEveningSky);
    if (!richSky()) return;
    Engine::current().render().ambientLight = ambient(251, 209, 177);
    allsounds[race::kRainLoop]->stop();
    skyboxobjects[race::kRainEffect].hide();
}

void GameManagerRace::badalsky() {
    setSky(race::kRainySky);
    if (!richSky()) return;
    Engine::current().render().ambientLight = ambient(191, 191, 191);
    skyboxobjects[race::kRainEffect].show();
    playSound(race::kRainLoop);
}

void GameManagerRace::setSky(int index) {
    modes::showSky(skyboxesmat, index);
}

// ---- Driving aids ----

void GameManagerRace::horn() {
    playSound(race::kHorn);
}

void GameManagerRace::speed1x() {
    setTopSpeed(race::kTopSpeeds[0]);
}

void GameManagerRace::speed2x() {
    setTopSpeed(race::kTopSpeeds[1]);
}

void GameManagerRace::speed3x() {
    setTopSpeed(race::kTopSpeeds[2]);
}

void GameManagerRace::Cruze() {
    setCruise(true);
}

void GameManagerRace::Cruzeoff() {
    setCruise(false);
}

// PlayerRace calls this too, with false, whenever the vehicle hits something.
void GameManagerRace::setCruise(bool on) {
    modes::holdCruise(racebtn, cruizebtn, on);
}

// ---- Shared helpers ----

int GameManagerRace::level() const {
    return LevelSelectionRacing::LevelNo;
}

// The slot can be empty, so countdown() and the finish zone test the result before using it.
GameManagerRace::ObjectRef GameManagerRace::vehicle() const {
    return Players[Vehicalselection::_index];
}

// Switches the Camera component alone; the rcc_cam object itself stays active.
void GameManagerRace::setDrivingCamera(bool on) {
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->setEnabled(on);
}

void GameManagerRace::playSound(int index) {
    allsounds[index]->play();
}
