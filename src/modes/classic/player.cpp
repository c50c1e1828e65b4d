#include "modes/classic/player.h"

#include <array>
#include <string>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/rigidbody.h"
#include "kit/waypoint_follower.h"
#include "modes/classic/classic_levels.h"
#include "modes/classic/game_manager.h"

using engine::GameObject;
using engine::Ref;

void Player::describe(engine::Layout<Player>& l) {
    l.field(COACHLINE_FIELD(Player, manager));
    l.field(COACHLINE_FIELD(Player, cont));
}

int Player::destinationOf(std::string_view tag) {
    static constexpr std::string_view kPrefix = "complete";
    if (tag.size() != kPrefix.size() + 1 || !tag.starts_with(kPrefix)) return 0;
    const char digit = tag.back();
    if (digit < '1' || digit > '0' + classic::kDestinationCount) return 0;
    return digit - '0';
}

void Player::brake() {
    if (auto body = object().get<engine::Rigidbody>()) body->drag = classic::kBrakeDrag;
}

void Player::release() {
    if (auto body = object().get<engine::Rigidbody>()) body->drag = classic::kDrivingDrag;
}

void Player::hold(GameObject& zone) {
    brake();
    manager->ui.hide();
    zone.destroy();
}

// The tags are tried in a fixed order; a zone carries one, so one event runs.
void Player::triggerEnter(GameObject& zone) {
    const std::string& tag = zone.tag();
    const int number = destinationOf(tag);
    const bool known = number > 0 || tag == "final" || tag == "fail" || tag == "stoppoint6" ||
                       tag == "celebration" || tag == "Trafic trigger";
    if (!known) return;
    if (!manager) {
        engine::Log::error("Player on \"" + object().name() + "\" has no manager; the zone \"" + zone.name() +
                           "\" (" + tag + ") is ignored");
        return;
    }
    GameManager& m = *manager;
    if (number == 1) {
        arrive(zone, number);
    } else if (tag == "final") {
        hold(zone);
        m.invoke("complete", 4);
    } else if (tag == "fail") {
        m.fail();
    } else if (number > 1) {
        arrive(zone, number);
    } else if (tag == "stoppoint6") {
        hold(zone);
        m.black_p.show();
        startRoutine(secondPickUp());
    } else if (tag == "celebration") {
        hold(zone);
        m.setDrivingCamera(false);
        m.cutscenes[classic::kCelebrationScene].show();
        startRoutine(celebration());
    } else if (tag == "Trafic trigger") {
        hold(zone);
        m.black_p.show();
        if (auto pose = m.animationpositions[classic::kTrafficPose])
            object().transform().copyPose(pose->transform());
        startRoutine(traffic());
    }
}

// A destination stop: the door view shows the passengers of that stop
// leaving, the doors open and close, and the level completes.
void Player::arrive(GameObject& zone, int number) {
    hold(zone);
    manager->setDrivingCamera(false);
    object().child(classic::kDoorView).show();
    object().child(classic::seatedGroup(number)).hide();
    object().child(classic::alightingGroup(number)).show();
    startRoutine(destination());
}

engine::Routine Player::destination() {
    co_await engine::wait(2);
    auto doors = object().get<engine::Animator>();
    if (doors) {
        doors->setEnabled(true);
        doors->setBool("open", true);
    }
    manager->playSound(classic::kDoorSound);
    co_await engine::wait(5);
    manager->playSound(classic::kDoorSound);
    if (doors) doors->setBool("open", false);
    manager->invoke("complete", 2);
}

// Two passengers wait at a stop on the way: the bus is set down there behind
// the black cover, the stop's own camera watches them board, and the route
// arrows then point on to the destination.
engine::Routine Player::secondPickUp() {
    if (auto pose = manager->animationpositions[classic::kPickUpPose])
        object().transform().copyPose(pose->transform());
    co_await engine::wait(2);
    manager->black_p.hide();
    manager->setDrivingCamera(false);
    manager->Level_cams[classic::kPickUpCamera].show();
    setWalking(true);
    co_await engine::wait(2);
    auto doors = object().get<engine::Animator>();
    if (doors) {
        doors->setEnabled(true);
        doors->setBool("open", true);
    }
    manager->playSound(classic::kDoorSound);
    co_await engine::wait(2);
    setWalking(false);
    object().child(classic::kPickUpLeavingGroup).hide();
    object().child(classic::kPickUpAlightingGroup).show();
    co_await engine::wait(10);
    setWalking(true);
    co_await engine::wait(5);
    manager->playSound(classic::kDoorSound);
    if (doors) doors->setBool("open", false);
    manager->setDrivingCamera(true);
    co_await engine::wait(2);
    manager->Level_cams[classic::kPickUpCamera].hide();
    manager->ui.show();
    release();
    object().child(classic::kPickUpSeatedAfter).show();
    manager->directionarrows[0].hide();
    manager->directionarrows[1].show();
    manager->destinationpoint[0].show();
}

// The two walkers of the second pick-up: each one's path follower and its
// "walk" animation go together.
void Player::setWalking(bool walking) {
    Ref<GameObject> pair = manager->walkpeople[classic::kPickUpWalkers];
    if (!pair) return;
    for (int k = 0; k < 2; ++k) {
        Ref<GameObject> walker = pair->child(k);
        if (!walker) continue;
        if (auto follower = walker->get<kit::WaypointFollower>()) follower->setEnabled(walking);
        if (auto animator = walker->get<engine::Animator>()) animator->setBool("walk", walking);
    }
}

// The celebration's objects stay where they are; only its camera hands the
// view back to the driving camera.
engine::Routine Player::celebration() {
    co_await engine::wait(15);
    if (auto view = manager->cameras[classic::kCelebrationCamera])
        if (auto camera = view->get<engine::Camera>()) camera->setEnabled(false);
    manager->setDrivingCamera(true);
    manager->ui.show();
    release();
}

// The bus is set down before a busy crossing; passengers cross to it while
// the traffic passes.
engine::Routine Player::traffic() {
    co_await engine::wait(2);
    manager->black_p.hide();
    manager->setDrivingCamera(false);
    Ref<GameObject> scene = manager->cutscenes[classic::kTrafficScene];
    scene.show();
    co_await engine::wait(10);
    manager->idlepeople[classic::kTrafficPassengers].hide();
    manager->walkpeople[classic::kTrafficPassengers].show();
    co_await engine::wait(27);
    scene.hide();
    manager->setDrivingCamera(true);
    manager->ui.show();
    release();
}
