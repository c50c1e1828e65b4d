/*
 * Sets up the driving scene and carries its intro from the camera shot to the moment the player
 * gets control. start() settles the level and bus first, because the later steps look them up
 * again through static selection fields, and then schedules StartGamePlay(). That hides the
 * controls, shows the level's camera and starts closecam(). Both ways out, closecam() reaching its
 * end and skipRoutine() after a skip, meet in introEndStep(), which puts the player on foot or at
 * the wheel.
 */
#include "modes/route/gameplay_controller.h"
#include "modes/common/level_panels.h"
#include "modes/common/memory_bands.h"

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "kit/chase_camera.h"
#include "menus/selection.h"
#include "modes/route/route_ads.h"
#include "modes/route/route_bus.h"
#include "modes/route/route_levels.h"
#include "presentation/skyboxe_blender_controller.h"

using engine::Engine;
using engine::Ref;

namespace {

// The ambient light every memory band sets; the alpha of 1/255 is the scene's own.
const engine::Color kWhiteAmbient{1, 1, 1, 1 / 255.0f};

// Far clip plane of the driving camera in each city memory band.
constexpr modes::ByMemoryBand<float> kFarClipByMemory{250, 120, 80};

void callWeather(route::Weather weather) {
    Ref<Skyboxe_BlenderController> sky = Skyboxe_BlenderController::instance;
    if (!sky) {
        engine::Log::warning("No weather controller in the scene; the level keeps the current sky");
        return;
    }
    switch (weather) {
        case route::Weather::Day:
            sky->SetDaySkybox();
            break;
        case route::Weather::Rain:
            sky->SetRainSkybox();
            break;
        case route::Weather::Night:
            sky->SetNightSkybox();
            break;
    }
}

}  // namespace

// ---- Scene start ----

void GameplayController::start() {
    Engine& e = Engine::current();
    e.audio().setMasterVolume(1);
    // The test overrides have to be written before anything calls level() or bus(), since both
    // read these static fields on each call.
    if (isTestingLevel) LevelSelectionoffroad::LevelNo = LevelNumber;
    if (isTestingBus) Vehicalselection::_index = BusNumber;
    adjustGraphicsToMemory();
    Audio = e.randomRange(0, 5);
    indicatorselect[0].hide();
    modes::runLevel();

    modes::openLevel(levels[level()], startpos[level()], bus());

    // The call goes by name, so the string has to match the operation registered in describe().
    // The tiny delay lets start() finish, chase camera included, before the intro begins.
    invoke("StartGamePlay", 0.001f);
    setChaseCamera();
}

void GameplayController::adjustGraphicsToMemory() {
    Engine& e = Engine::current();
    // Exactly 2050 and exactly 5000 MB fall in no band: such a device keeps
    // the scene's own light, fog and far clip plane.
    auto band = modes::memoryBandOffEdges(e.device().systemMemoryMB(), modes::kCityBands);
    if (!band) return;
    if (*band == modes::MemoryBand::Small) e.render().fog = false;
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->farClipPlane = kFarClipByMemory[*band];
    // Whatever its band, a device trades the directional light for flat white ambient light; only
    // the fog and the clip distance differ.
    directionlight.hide();
    e.render().ambientLight = kWhiteAmbient;
}

void GameplayController::setChaseCamera() {
    auto view = route::chaseView(Vehicalselection::_index);
    if (!view) return;
    auto rig = mainrcccam->get<kit::ChaseCamera>();
    if (!rig) {
        engine::Log::warning("GameplayController.mainrcccam has no chase camera; its distance is left alone");
        return;
    }
    rig->distance = view->distance;
    rig->height = view->height;
}

// ---- The intro ----

void GameplayController::StartGamePlay() {
    auto shot = route::introShot(level());
    // A level without an intro shot leaves here with controls and cameras untouched.
    if (!shot) return;
    const int L = level();
    callWeather(shot->weather);
    ui.hide();
    // Nobody sits at the wheel during the intro: no pedals, and no drive reaches the bus.
    rcccanvas.hide();
    setDrivingCamera(false);
    Level_cams[L].show();
    // The bus is held still until enginebtnfun() clears the flag on this same level.
    if (L == route::kFrozenBusLevel) busBody()->isKinematic = true;
    startRoutine(closecam(L));
}

// Lasts firstWait + buttonTime + 1 seconds, or firstWait alone on the buttonless level. With 3 and
// 5, say, the end step comes after 9. L indexes kIntroShots unchecked, so the caller must already
// have found a shot for it.
engine::Routine GameplayController::closecam(int L) {
    const route::IntroShot shot = route::kIntroShots[L];
    if (L == route::kButtonlessIntroLevel) {
        co_await engine::wait(shot.firstWait);
        introEndStep(L, false);
        co_return;
    }
    co_await engine::wait(shot.firstWait);
    Anime2XButton.show();
    co_await engine::wait(shot.buttonTime);
    Anime2XButton.hide();
    co_await engine::wait(1);
    introEndStep(L, false);
}

void GameplayController::introEndStep(int L, bool skipped) {
    const route::IntroShot shot = route::kIntroShots[L];
    if (shot.onFoot) {
        if (!skipped) engine::Time::setTimeScale(1);
        Level_cams[L].hide();
        rcccanvas.hide();
        // footIndex counts on-foot starts, not levels; an empty slot leaves the man where he was.
        ObjectRef spot = manposition[shot.footIndex];
        if (spot) simpleman->transform().copyPose(spot->transform());
        simplemancontroller.show();
        mainrcccam.hide();
        extraob[shot.propIndex].show();
        bustrigger[shot.footIndex].show();
        playSound(route::kOnFootAmbience);
    } else {
        // A skip has already reset the time scale in SkipAnimatin(), and closecam() shows no speed
        // button on the buttonless level.
        if (!skipped && L != route::kButtonlessIntroLevel) engine::Time::setTimeScale(1);
        Level_cams[L].hide();
        setDrivingCamera(true);
        rcccanvas.show();
    }
    // The extras of the level's end step.
    if (L == 2) stoppoint[2].hide();
    if (L == 3) {
        extraob[2].show();
        extraob[3].show();
        stoppoint[3].show();
    }
    if (L == 5) stoppoint[5].show();
    // On foot the driving ui stays hidden, which also keeps autoplayRoute() from offering a route.
    if (!shot.onFoot) {
        ui.show();
        playSound(route::kDriveStart);
        playSound(route::kDrivingMusic);
    }
    hideIntroOverlays();
    if (!skipped) passengerGroup(route::kMarkerGroups, L).show();
}

// The children of msgBx are hidden as well, so showing it again brings up no old message until
// that child is shown itself.
void GameplayController::hideIntroOverlays() {
    moviePanel.hide();
    msgBx.hide();
    if (msgBx)
        for (const auto& child : msgBx->children()) child->hide();
}

void GameplayController::SkipAnimatin() {
    if (!Engine::current().device().online()) {
        startRoutine(noConnectionNotice());
        return;
    }
    // Has to come before startRoutine(), or it would stop the skip as well. It also ends
    // closecam(), so the end step doesn't run a second time.
    stopAllRoutines();
    engine::Time::setTimeScale(1);
    startRoutine(skipRoutine(level()));
}

engine::Routine GameplayController::noConnectionNotice() {
    nointernetPanel.show();
    co_await engine::wait(2);
    nointernetPanel.hide();
}

engine::Routine GameplayController::skipRoutine(int L) {
    addloadingpannel2.show();
    co_await engine::wait(2);
    addloadingpannel2.hide();
    hideIntroOverlays();
    Anime2XButton.hide();
    // The skip is granted whatever the ad does; its reward is nothing.
    route::ads::show_rewarded_ad([] {});
    if (route::inTable(L)) introEndStep(L, true);
}

void GameplayController::Animation2XSpeed(float speedScale) {
    engine::Time::setTimeScale(speedScale);
}

// ---- Shared helpers ----

int GameplayController::level() const {
    return LevelSelectionoffroad::LevelNo;
}

GameplayController::ObjectRef GameplayController::bus() const {
    return Players[Vehicalselection::_index];
}

engine::Ref<engine::Rigidbody> GameplayController::busBody() const {
    ObjectRef player = bus();
    return player ? player->get<engine::Rigidbody>() : Ref<engine::Rigidbody>();
}

GameplayController::ObjectRef GameplayController::busChild(int index) const {
    ObjectRef player = bus();
    return player ? player->child(index) : ObjectRef();
}

// Child (level mod 5) of a bus child that holds one group per level, or
// child `level` of the marker holder.
GameplayController::ObjectRef GameplayController::passengerGroup(int holder, int L) const {
    ObjectRef groups = busChild(holder);
    if (!groups) return {};
    // With a cycle of 5, level 7 uses passenger group 2, the same as level 2, but marker group 7.
    int index = holder == route::kMarkerGroups ? L : L % route::kPassengerGroupCycle;
    return groups->child(index);
}

void GameplayController::setDrivingCamera(bool on) {
    if (auto camera = rcc_cam->get<engine::Camera>()) camera->setEnabled(on);
}

void GameplayController::playSound(int index) {
    allsounds[index]->play();
}

void GameplayController::setBusDrag(float drag) {
    // Needs a bus with a rigidbody. autoplayRoute() takes a drag above 1 as a held bus.
    busBody()->drag = drag;
}

void GameplayController::setBusAnimatorEnabled(bool enabled) {
    ObjectRef player = bus();
    if (auto animator = player->get<engine::Animator>()) animator->setEnabled(enabled);
}

void GameplayController::setDoorsOpen(bool open) {
    ObjectRef player = bus();
    if (auto animator = player->get<engine::Animator>()) animator->setBool("open", open);
}

GameplayController::ObjectRef GameplayController::FindNestedChildByName(const ObjectRef& parent,
                                                                        std::string_view name) {
    engine::GameObject* root = parent.get();
    if (!root) return {};
    if (root->name() == name) return parent;
    // A child's whole subtree is searched before its next sibling, so of two objects with the name
    // the earlier branch wins, even if its match lies deeper.
    for (const auto& child : root->children())
        if (ObjectRef found = FindNestedChildByName(ObjectRef(*child), name)) return found;
    return {};
}
