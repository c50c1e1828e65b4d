/*
 * Turns the zones a day city vehicle enters into scripted events, and its collisions into a crash
 * sound or a passenger complaint. triggerEnter picks the event by tag, removes or hides the zone
 * and starts a routine, which then works in timed steps on the cameras, signs, sounds and panels
 * of the manager. Events that take the vehicle from the player call brake first; the four cut
 * scenes give it back with release. The stop and the destination do not: they end by showing a
 * door button, and the manager carries on from there.
 */
#include "modes/day/player2.h"

#include <array>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "kit/control_buttons.h"
#include "menus/selection.h"
#include "modes/common/passenger_complaint.h"
#include "modes/day/day_levels.h"
#include "modes/day/game_manager2.h"

using engine::GameObject;
using engine::Ref;

namespace {

// One spoken line: the wait is counted from the line before it, not from the start of the scene.
struct CheckPostLine {
    float waitBefore;
    const char* text;
};

// The check post dialogue: each line's voice is allsounds[23 + step].
constexpr std::array<CheckPostLine, 5> kCheckPostLines{{
    {1, "Good Morning Driver. Can i have your Driving License and Bus papers please."},
    {5, "Sure sir. Here is my License and papers you can check it."},
    {5, "How many Passengers are onboard?"},
    {3, "There are 10 Passengers in my bus."},
    {4, "Ok you can Go. Have a safe Journey."},
}};
// Time for the last line to be heard. The lines start at 1, 6, 11, 14 and 18 seconds, so the whole
// scene takes 23.
constexpr float kCheckPostEnd = 5;

}  // namespace

void Player2::describe(engine::Layout<Player2>& l) {
    l.field(COACHLINE_FIELD(Player2, manager));
    l.field(COACHLINE_FIELD(Player2, cont));
}

// Drag slows the vehicle over time and does not halt it at once; events that move the vehicle also
// call stopBody. Each brake needs a later step that restores the drag and the controls.
void Player2::brake() {
    body()->drag = day::kBrakeDrag;
    manager->ui.hide();
}

// The counterpart of brake for the cut scenes. After the passenger stop it is the manager's
// oppendoor1 that restores both.
void Player2::release(bool showControls) {
    body()->drag = day::kDrivingDrag;
    if (showControls) manager->ui.show();
}

// Clears the spin as well as the speed, so that a vehicle placed at a new pose does not carry its
// old motion along.
void Player2::stopBody() {
    body()->setVelocity({});
    body()->setAngularVelocity({});
}

// One zone, one event: the tags are tried in a fixed order.
void Player2::triggerEnter(GameObject& zone) {
    if (!manager) {
        engine::Log::error("Player2 on \"" + object().name() + "\" has no manager; the zone \"" + zone.tag() +
                           "\" is ignored");
        return;
    }
    GameManager2& m = *manager;
    if (zone.compareTag("complete1")) {
        brake();
        // The zone goes before the routine starts, so rolling on through it cannot start the event
        // a second time.
        zone.destroy();
        m.playSound(day::kZoneChime);
        startRoutine(destination());
    } else if (zone.compareTag("checkpoint")) {
        zone.destroy();
        startRoutine(checkpoint());
    } else if (zone.compareTag("pick")) {
        brake();
        zone.hide();  // hidden, not destroyed
        m.playSound(day::kZoneChime);
        stopBody();
        startRoutine(passengerStop());
    } else if (zone.compareTag("seatbelt")) {
        m.playSound(day::kSeatbeltPrompt);
        zone.destroy();
    } else if (zone.compareTag("rightturn")) {
        m.playSound(day::kRightTurnSound);
        zone.destroy();
        startRoutine(briefSign(12));
    } else if (zone.compareTag("leftturn")) {
        m.playSound(day::kLeftTurnSound);
        zone.destroy();
        startRoutine(briefSign(11));
    } else if (zone.compareTag("window")) {
        m.playSound(day::kWindowPrompt);
        zone.destroy();
    } else if (zone.compareTag("accident")) {
        brake();
        zone.destroy();
        startRoutine(accident());
    } else if (zone.compareTag("pujmp")) {
        brake();
        zone.destroy();
        startRoutine(jump());
    } else if (zone.compareTag("Trafic trigger")) {
        brake();
        zone.destroy();
        startRoutine(trafficJam());
    } else if (zone.compareTag("checkpost")) {
        brake();
        zone.destroy();
        startRoutine(checkPost());
    }
}

// Each step reaches the controller afresh: it may be gone after a wait.
engine::Routine Player2::destination() {
    // One second for the brake to take hold before the view changes. The door button follows 1 + 5
    // = 6 seconds after the zone.
    co_await engine::wait(1);
    manager->setDrivingCamera(false);
    manager->mainrcc_cam.hide();
    child(day::kDropOffView).show();
    co_await engine::wait(5);
    manager->dooropen.show();
}

engine::Routine Player2::checkpoint() {
    child(day::kCheckpointEffect).show();
    co_await engine::wait(1.5);
    child(day::kCheckpointEffect).hide();
}

engine::Routine Player2::passengerStop() {
    co_await engine::wait(1);
    manager->black_p.show();
    Ref<GameObject> stop = manager->pickpos[LevelSelectionDay::LevelNo];
    // The move is made behind the black panel so that the jump in position is not seen. A level
    // with an empty entry leaves the vehicle where it braked.
    if (stop) object().transform().copyPose(stop->transform());
    co_await engine::wait(0.5);
    manager->black_p.hide();
    manager->setDrivingCamera(false);
    manager->mainrcc_cam.hide();
    child(day::kStopView).show();
    co_await engine::wait(3);
    // Comes 1 + 0.5 + 3 = 4.5 seconds after the zone; pressing it runs pickdooropenfun, which
    // starts the boarding.
    manager->pickdooropen.show();
}

// The right and left turn zones use signs 12 and 11, so two turns in quick succession do not hide
// each other's sign.
engine::Routine Player2::briefSign(int sign) {
    manager->extraob[sign].show();
    co_await engine::wait(1);
    manager->extraob[sign].hide();
}

engine::Routine Player2::accident() {
    manager->setDrivingCamera(false);
    manager->Level_cams[5].show();
    manager->playSound(day::kAccidentSound);
    co_await engine::wait(5);
    manager->Level_cams[5].hide();
    manager->setDrivingCamera(true);
    release(true);
}

engine::Routine Player2::jump() {
    manager->black_p.show();
    // The motion is cleared before the pose is copied, behind the black panel.
    stopBody();
    Ref<GameObject> landing = manager->positions[0];
    if (landing) object().transform().copyPose(landing->transform());
    co_await engine::wait(1);
    manager->black_p.hide();
    manager->setDrivingCamera(false);
    manager->Level_cams[6].show();
    manager->extraob[7].show();
    manager->playSound(day::kJumpSound);
    co_await engine::wait(8);
    manager->Level_cams[6].hide();
    manager->extraob[7].hide();
    manager->setDrivingCamera(true);
    release(true);
    manager->directionarrows[1].hide();
    manager->directionarrows[11].show();
    // Shown last, once the player has the controls back: from here autoplayRoute takes the leg
    // beyond the jump.
    manager->destinationpoint[0].show();
}

// The driving camera comes back 3 s before the controls do.
engine::Routine Player2::trafficJam() {
    // The whole scene lasts 1 + 10 + 3 = 14 seconds, and the vehicle stays braked until the end of
    // it.
    manager->black_p.show();
    co_await engine::wait(1);
    manager->black_p.hide();
    manager->playSound(day::kTrafficJamSound);
    manager->setDrivingCamera(false);
    manager->Level_cams[8].show();
    manager->extraob[8].show();
    co_await engine::wait(10);
    manager->Level_cams[8].hide();
    manager->setDrivingCamera(true);
    co_await engine::wait(3);
    manager->extraob[8].hide();
    release(true);
}

engine::Routine Player2::checkPost() {
    manager->setDrivingCamera(false);
    manager->Level_cams[4].show();
    if (auto animator = manager->extraob[6]->get<engine::Animator>()) animator->setEnabled(true);
    for (int step = 0; step < static_cast<int>(kCheckPostLines.size()); ++step) {
        co_await engine::wait(kCheckPostLines[step].waitBefore);
        // Object 5 stays up for the whole talk, object 4 only while the second line is spoken,
        // from second 6 to second 11.
        if (step == 0) manager->extraob[5].show();
        if (step == 1) manager->extraob[4].show();
        if (step == 2) manager->extraob[4].hide();
        manager->playSound(day::kFirstCheckPostLine + step);
        // The text is optional: without it the voices and the timing go on as before.
        if (manager->policetext) manager->policetext->text = kCheckPostLines[step].text;
    }
    co_await engine::wait(kCheckPostEnd);
    manager->extraob[5].hide();
    manager->Level_cams[4].hide();
    manager->setDrivingCamera(true);
    release(true);
}

void Player2::collisionEnter(const engine::Collision& hit) {
    if (!manager) return;  // reported by the first zone
    if (hit.otherTag == "Car") {
        manager->playSound(day::kCrashSound);
        return;
    }
    // Reached by a hit on anything not tagged "Car", untagged objects included.
    startRoutine(complaint());
}

// A hit the passengers feel: cruise is released and the next complaint is
// shown and voiced; the index advances when the complaint ends.
engine::Routine Player2::complaint() {
    // Done before the first wait, so cruise lets go at the moment of the hit and not when the
    // complaint ends.
    manager->Cruzeoff();
    co_await passengers::passengerComplaint(manager);
}
