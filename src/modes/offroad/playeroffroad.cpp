/*
 * Turns the tagged zones an offroad vehicle drives into, and its knocks, into the events of the
 * level. A zone's tag picks the branch; a stop or arrival brakes the vehicle through its drag,
 * hides the controls and hands over to a routine that plays out over several seconds. Arrivals end
 * by invoking the manager's "complete", while stops on the way give back camera, controls and drag
 * so the drive goes on. The views, sounds and props belong to the manager, so without one zones
 * and knocks do nothing.
 */
#include "modes/offroad/playeroffroad.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/vehicle_controller.h"
#include "menus/selection.h"
#include "modes/common/passenger_complaint.h"
#include "modes/offroad/gamemanageroffroad.h"
#include "modes/offroad/offroad_levels.h"

using engine::GameObject;
using engine::Ref;

namespace {

int currentLevel() {
    return LevelSelectionoffroad::LevelNo;
}

// Passengers get off at "complete1" on every level but 1 and 3.
bool passengersLeaveAtArrival(int level) {
    return level != 1 && level != 3;
}

bool rich() {
    return Gamemanageroffroad::memoryAbove(offroad::kRichMemoryMB);
}

}  // namespace

void Playeroffroad::describe(engine::Layout<Playeroffroad>& l) {
    l.field(COACHLINE_FIELD(Playeroffroad, manager));
    l.field(COACHLINE_FIELD(Playeroffroad, cont));
}

// Drag serves as the brake: 10 holds the vehicle and 0.01 lets it drive. autoplayRoute reads the
// same value, so a stop that does not restore it also halts the autoplay.
void Playeroffroad::setDrag(float drag) {
    if (auto rb = body()) rb->drag = drag;
}

// The vehicle stops here: the controls go, the zone goes, the view changes.
void Playeroffroad::hold(GameObject& zone) {
    manager->ui.hide();
    // With the zone gone the event cannot fire twice; callers must finish their tag tests before
    // this.
    zone.destroy();
    manager->setDrivingCamera(false);
}

void Playeroffroad::triggerEnter(GameObject& zone) {
    if (!manager) {
        engine::Log::error("Playeroffroad on \"" + object().name() + "\" has no manager; the zone \"" +
                           zone.name() + "\" is ignored");
        return;
    }
    Gamemanageroffroad& m = *manager;
    const int L = currentLevel();
    if (zone.compareTag("complete1")) {
        setDrag(offroad::kBrakeDrag);
        hold(zone);
        child(offroad::kDropOffView).show();
        m.playSound(offroad::kArrivalChime);
        // Only the swap from seated to leaving passengers depends on the level; the doors and the
        // view of the passengers outside follow on every level.
        const bool leave = passengersLeaveAtArrival(L);
        if (leave) {
            child(offroad::kSeatedPassengers).hide();
            child(offroad::kLeavingPassengers).show();
        }
        startRoutine(dropOff());
    } else if (zone.compareTag("complete2")) {
        setDrag(offroad::kBrakeDrag);
        hold(zone);
        m.destinationcam[0].show();
        m.playSound(offroad::kArrivalChime);
        startRoutine(arrivalWithProp());
    } else if (zone.compareTag("complete4")) {
        setDrag(offroad::kBrakeDrag);
        hold(zone);
        m.destinationcam[1].show();
        startRoutine(arrivalView());
    } else if (zone.compareTag("stoppointL3")) {
        // Pose and camera must match in both calls: secondStop hides the camera shown here and
        // tells the level from the pose.
        setDownAtStop(zone, 0, 5);
        startRoutine(secondStop(0, 5, 2));
    } else if (zone.compareTag("stoppointL8")) {
        setDownAtStop(zone, 1, 11);
        startRoutine(secondStop(1, 11, 6));
    } else if (zone.compareTag("pulltrigger")) {
        // Level 5 starts in snow, so light, sky, effects and rain sound are all reset before the
        // long view.
        engine::Engine::current().render().ambientLight = {1, 1, 1, 1};
        m.setSky(offroad::kDaySky);
        m.skyboxobjects[offroad::kRainEffect].hide();
        m.skyboxobjects[offroad::kSnowEffect].hide();
        m.stopSound(offroad::kRainLoop);
        m.Traffic[5].hide();
        setDrag(offroad::kBrakeDrag);
        hold(zone);
        startRoutine(longStop());
    } else if (zone.compareTag("seatbelt")) {
        m.playSound(offroad::kSeatbeltPrompt);
        zone.destroy();
    } else if (zone.compareTag("snowoff")) {
        // The snow zones are not destroyed, so they switch the snow again on each pass.
        m.skyboxobjects[offroad::kSnowEffect].hide();
    } else if (zone.compareTag("snowon")) {
        if (Gamemanageroffroad::memoryAbove(offroad::kWeatherMemoryMB))
            m.skyboxobjects[offroad::kSnowEffect].show();
    } else if (zone.compareTag("window")) {
        m.playSound(offroad::kWindowPrompt);
        zone.destroy();
    } else if (zone.compareTag("checkpoint2")) {
        zone.destroy();
        startRoutine(checkpointFlash(true));
    } else if (zone.compareTag("addcheckpoint")) {
        zone.destroy();
        startRoutine(checkpointFlash(false));
    }
}

// The doors open, the passengers are out, the engine stops; the victory
// follows 4 s later.
void Playeroffroad::opensAndCompletes() {
    Ref<GameObject> view = child(offroad::kDropOffView);
    if (view) view->child(offroad::kPassengersOff).show();
    manager->playSound(offroad::kDoor);
    if (auto animator = object().get<engine::Animator>()) animator->setBool("open", false);
    kit::PlayerVehicle::killOrStartEngine();
    manager->invoke("complete", offroad::kToComplete);
}

// From a "complete1" zone the waits add up to 2 + 6 s here and 4 s before "complete", so the
// victory panel comes after about 12 s.
engine::Routine Playeroffroad::dropOff() {
    co_await engine::wait(2);
    if (auto animator = object().get<engine::Animator>()) {
        animator->setEnabled(true);
        animator->setBool("open", true);
    }
    manager->playSound(offroad::kDoor);
    co_await engine::wait(6);
    opensAndCompletes();
}

// Shows the destination camera for 4 s first, then runs the same drop-off, which brings the
// victory panel about 16 s after the zone.
engine::Routine Playeroffroad::arrivalWithProp() {
    co_await engine::wait(4);
    manager->destinationcam[0].hide();
    child(offroad::kDropOffView).show();
    child(offroad::kSeatedPassengers).hide();
    child(offroad::kLeavingPassengers).show();
    manager->extraob[offroad::kArrivalProp].show();
    co_await dropOff();
}

engine::Routine Playeroffroad::arrivalView() {
    co_await engine::wait(2);
    kit::PlayerVehicle::killOrStartEngine();
    manager->invoke("complete", offroad::kToComplete);
}

// The second passenger stop of levels 2 and 7: the vehicle is set down at
// the stop, the passengers board, and the drive goes on towards the
// destination the stop shows.
void Playeroffroad::setDownAtStop(GameObject& zone, int pose, int camera) {
    Gamemanageroffroad& m = *manager;
    setDrag(offroad::kBrakeDrag);
    if (Ref<GameObject> at = m.busposition[pose]) object().transform().copyPose(at->transform());
    // Kinematic keeps physics from moving the vehicle while people board; secondStop must clear it
    // or the drive cannot go on.
    if (auto rb = body()) rb->isKinematic = true;
    hold(zone);
    m.Level_cams[camera].show();
}

engine::Routine Playeroffroad::secondStop(int pose, int camera, int people) {
    co_await engine::wait(0.5);
    co_await manager->boarding(people);
    // Boarding spans many frames, so the manager is tested again before a plain reference to it is
    // taken.
    if (!manager) co_return;
    Gamemanageroffroad& n = *manager;
    n.Level_cams[camera].hide();
    n.setDrivingCamera(true);
    n.ui.show();
    const int L = pose == 0 ? 2 : 7;
    if (pose == 0) {
        n.directionarrows[1].hide();
        n.directionarrows[2].show();
        n.destinationpoint[0].show();
    } else {
        n.directionarrows[3].show();
        n.destinationpoint[2].show();
    }
    setDrag(offroad::kDrivingDrag);
    if (pose == 1) {
        n.checkpoints[7].show();
        // Level 2 shows its seated passengers from the start, but level 7 starts without them, so
        // they appear only now.
        child(offroad::kSeatedPassengers).show();
    }
    if (auto rb = body()) rb->isKinematic = false;
    if (pose == 0) n.checkpoints[2].show();
    if (rich()) {
        n.ballons[L].show();
        n.Traffic[L].show();
    }
    // Comes last, once controls, drag and body are back, and moves the autoplay from leg 0 to leg
    // 1.
    n.stopBoarded();
}

// Level 5's long stop: the sky clears and a camera holds the view for 15 s.
engine::Routine Playeroffroad::longStop() {
    manager->Level_cams[9].show();
    manager->playSound(offroad::kLevel0FirstShot);
    co_await engine::wait(15);
    if (!manager) co_return;
    Gamemanageroffroad& m = *manager;
    m.extraob[offroad::kCheckpointBanner].hide();
    m.setDrivingCamera(true);
    m.Level_cams[9].hide();
    m.stopSound(offroad::kLevel0FirstShot);
    m.ui.show();
    // Drag alone held the vehicle here, so there is no kinematic flag to clear. The stop does not
    // count as boarded, and the autoplay stays on the same leg.
    setDrag(offroad::kDrivingDrag);
    if (rich()) m.Traffic[5].show();
}

engine::Routine Playeroffroad::checkpointFlash(bool withCameraFlash) {
    manager->playSound(offroad::kCheckpointChime);
    manager->extraob[offroad::kCheckpointBanner].show();
    Ref<GameObject> flash;
    if (withCameraFlash && manager->rcc_cam) flash = manager->rcc_cam->child(offroad::kCheckpointFlash);
    flash.show();
    co_await engine::wait(0.5);
    if (!manager) co_return;
    manager->extraob[offroad::kCheckpointBanner].hide();
    if (!withCameraFlash) co_return;
    // The banner goes after 0.5 s, the camera flash after 2.5 s.
    co_await engine::wait(2);
    flash.hide();
}

// A knock on a car sounds a crash; any other knock lets go of the cruise and
// brings a passenger complaint.
void Playeroffroad::collisionEnter(const engine::Collision& hit) {
    if (!manager) return;
    // With its wheel colliders off the vehicle rests on its body while the intro holds it: no knock.
    if (!manager->wheelsOn()) return;
    // A car crash returns early, so it leaves the cruise as it was and brings no complaint.
    if (hit.otherTag == "Car") {
        manager->playSound(offroad::kCarCrash);
        return;
    }
    manager->Cruzeoff();
    startRoutine(passengers::passengerComplaint(manager));
}
