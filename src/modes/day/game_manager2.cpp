/*
 * Builds the picked day city level and plays its opening shot. start() fits the graphics to the
 * device, shows the level, poses the vehicle and then calls runIntro(), which trades the driving
 * camera and controls for one of the level's cameras. closecam() waits out the shot and trades
 * them back, while skipfun() stops the running routines and applies the level's row of the skip
 * table. The helpers at the end look up the picked level and vehicle anew at each call, so they
 * follow the menus' selection.
 */
#include "modes/day/game_manager2.h"
#include "modes/common/level_panels.h"
#include "modes/common/memory_bands.h"

#include <cstdio>

#include "ads/callads.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "kit/chase_camera.h"
#include "kit/vehicle_controller.h"
#include "menus/selection.h"
#include "modes/day/day_levels.h"
#include "presentation/skyboxe_blender_controller.h"

using engine::Engine;
using engine::Ref;

namespace {

const engine::Color kWhiteAmbient{1, 1, 1, 1};

// Quality level, far clip plane and frame rate of each memory band.
constexpr modes::ByMemoryBand<modes::BandGraphics> kGraphicsByMemory{
    {0, 280, 60},
    {1, 180, 30},
    {2, 130, 30},
};

// Asks the scene's weather controller for the level's sky; a scene without one is reported and the
// level goes on.
void callWeather(day::Weather weather) {
    if (weather == day::Weather::None) return;  // the weather controller's own choice stands
    Ref<Skyboxe_BlenderController> sky = Skyboxe_BlenderController::instance;
    if (!sky) {
        engine::Log::warning("No weather controller in the scene; the day level keeps the current sky");
        return;
    }
    if (weather == day::Weather::Day) sky->SetDaySkybox();
    if (weather == day::Weather::Rain) sky->SetRainSkybox();
    if (weather == day::Weather::Night) sky->SetNightSkybox();
}

}  // namespace

// ---- Scene start ----

void GameManager2::start() {
    Engine& e = Engine::current();
    ShowTime();
    adjustGraphicsToMemory();
    Audio = e.randomRange(0, 5);
    modes::runLevel();

    levels[level()].show();
    ObjectRef player = vehicle();
    player.show();
    ObjectRef start = startpos[level()];
    if (start && player) player->transform().copyPose(start->transform());
    setChaseCamera();
    runIntro();
}

// Each call books the next one a second later, so the single call in start() keeps the count
// going; calling it again elsewhere would start a second chain and count double.
void GameManager2::ShowTime() {
    myTime += 1;
    invoke("ShowTime", 1);
}

void GameManager2::adjustGraphicsToMemory() {
    Engine& e = Engine::current();
    const modes::MemoryBand band = modes::memoryBand(e.device().systemMemoryMB());
    // With 4000 MB the band is Middle, as that is above 3000 but not above 5000, so the quality
    // level is 1 and the far clip 180.
    const float farClip = modes::applyBandGraphics(e.render(), kGraphicsByMemory[band]);
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->farClipPlane = farClip;
    directionlight.hide();
    // With the directional light hidden, the full white ambient lights the scene.
    e.render().ambientLight = kWhiteAmbient;
}

void GameManager2::setChaseCamera() {
    auto view = day::chaseView(Vehicalselection::_index);
    if (!view) return;
    auto rig = mainrcc_cam->get<kit::ChaseCamera>();
    if (!rig) {
        engine::Log::warning("GameManager2.mainrcc_cam has no chase camera; its distance is left alone");
        return;
    }
    rig->distance = view->distance;
    rig->height = view->height;
}

// ---- The intro ----

void GameManager2::runIntro() {
    const int L = level();
    // A level outside 0 to 9 has no shot, so the driving camera and controls stay as they are.
    if (!day::inTable(L)) return;
    // Level 1, for instance, gets rain, camera 1 and sound 15, and closecam() ends the shot after
    // 9 s.
    const day::IntroShot shot = day::kIntroShots[L];
    callWeather(shot.weather);
    ui.hide();
    setDrivingCamera(false);
    Level_cams[shot.camera].show();
    panelanim.show();
    playSound(shot.sound);
    startRoutine(closecam(L));
}

engine::Routine GameManager2::closecam(int L) {
    const day::IntroShot shot = day::kIntroShots[L];
    co_await engine::wait(shot.length);
    Level_cams[shot.camera].hide();
    // Sound 0 is the shot sound of levels 0 and 4 alone; the other levels' shot sounds are not
    // stopped here.
    if (L == 0 || L == 4) stopSound(0);
    panelanim.hide();
    setDrivingCamera(true);
    ui.show();
    gamemusic[0]->play();
    passengerGroup(day::kMarkerGroups, shot.markerGroup).show();
}

// The skip is granted at once, whatever the rewarded ad does; without a
// network there is no skip at all.
void GameManager2::skipfun() {
    Engine& e = Engine::current();
    if (!e.device().online()) return;
    if (auto ads = callads::Instance()) ads->show_rewarded_ad([] {}, nullptr);
    // Comes before the switches below, so that no routine still waiting, closecam() included, can
    // later undo them.
    stopAllRoutines();
    const int L = level();
    if (!day::inTable(L)) return;
    const day::SkipStep step = day::kSkipSteps[L];
    // Level 3, for instance, hides camera 9, stops sound 1, and shows vehicle child 8 and
    // instruction panel 1.
    for (int c : step.camerasHidden)
        if (c >= 0) Level_cams[c].hide();
    for (int s : step.soundsStopped)
        if (s >= 0) stopSound(s);
    idlepeople[L].hide();
    walkpeople[L].hide();
    panelanim.hide();
    setDrivingCamera(true);
    vehicleChild(step.vehicleChild).show();
    instructionpanel[step.instructionPanel].show();
    gamemusic[0]->play();
    if (L == 0) cutscenes[0].show();
    if (L == 1) {
        cutscenes[1].show();
        directionarrows[2].show();
    }
    if (L != 0) skpbtn.hide();
    // The Small band includes exactly 3000 MB, so traffic needs more than that, and level 9 gets
    // none here.
    if (modes::memoryBand(e.device().systemMemoryMB()) != modes::MemoryBand::Small && L != 9)
        traffic[L].show();
}

void GameManager2::Animation2XSpeed(float speedScale) {
    engine::Time::setTimeScale(speedScale);
}

// ---- Shared helpers ----

int GameManager2::level() const {
    return LevelSelectionDay::LevelNo;
}

GameManager2::ObjectRef GameManager2::vehicle() const {
    return Players[Vehicalselection::_index];
}

engine::Ref<engine::Rigidbody> GameManager2::vehicleBody() const {
    ObjectRef player = vehicle();
    return player ? player->get<engine::Rigidbody>() : Ref<engine::Rigidbody>();
}

GameManager2::ObjectRef GameManager2::vehicleChild(int index) const {
    ObjectRef player = vehicle();
    return player ? player->child(index) : ObjectRef();
}

// Child (level mod 5) of a holder of boarding or alighting groups, or the
// marker group itself for the marker holder.
GameManager2::ObjectRef GameManager2::passengerGroup(int holder, int groupOrLevel) const {
    ObjectRef groups = vehicleChild(holder);
    if (!groups) return {};
    // Level 7 takes boarding group 2. Marker groups come straight from the intro table, which goes
    // up to 5; the remainder would turn that 5 into 0.
    const int index = holder == day::kMarkerGroups ? groupOrLevel : groupOrLevel % day::kPassengerGroupCycle;
    return groups->child(index);
}

void GameManager2::setDrivingCamera(bool on) {
    // Switches the camera component and not its object, so the object itself stays active.
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->setEnabled(on);
}

void GameManager2::playSound(int index) {
    allsounds[index]->play();
}

void GameManager2::stopSound(int index) {
    allsounds[index]->stop();
}

void GameManager2::stopEngine() {
    auto driven = kit::PlayerVehicle::current();
    if (driven && !driven->engineRunning) return;
    kit::PlayerVehicle::killOrStartEngine();  // logs when nothing is driven
}

void GameManager2::setVehicleDrag(float drag) {
    vehicleBody()->drag = drag;
}

void GameManager2::setVehicleAnimator(bool enabled, bool open) {
    if (auto animator = vehicle()->get<engine::Animator>()) {
        // A false `enabled` does not switch the animator off; it only leaves it as it is while
        // "open" is set.
        if (enabled) animator->setEnabled(true);
        animator->setBool("open", open);
    }
}

std::string GameManager2::formatTime(int seconds) {
    const int minutes = seconds / 60;
    char text[32];
    // 125 s gives 2 minutes and 125 - 120 = 5 seconds, so "02:05". Minutes do not roll over into
    // hours: 6000 s gives "100:00".
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds - 60 * minutes);
    return text;
}
