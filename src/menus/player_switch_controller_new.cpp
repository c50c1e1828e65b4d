/*
 * Slides display objects between three marked places so that one stands at p2 at a time. A button
 * press goes through switchTo(), which locks the buttons, stops the animators and starts two
 * slides with MoveTo(). Each slide is a routine that steps once a frame and reports to arrived(),
 * where reaching p2 gives the controls back. slides_ keeps the running routine of each object, so
 * that a new slide can stop the old one.
 */
#include "menus/player_switch_controller_new.h"

#include "engine/animator.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {
// Goes at most maxStep towards `to` and never past it: with a gap of 10 and a step of 2 the result
// lies a fifth of the way along. The zero test keeps the division below from dividing by zero,
// even for a negative step.
engine::Vec3 moveTowards(const engine::Vec3& from, const engine::Vec3& to, float maxStep) {
    const engine::Vec3 gap = to - from;
    const float distance = gap.length();
    if (distance <= maxStep || distance == 0) return to;
    return from + gap * (maxStep / distance);
}
}  // namespace

void PlayerSwitchControllerNew::start() {
    // Hides them all first, so that only the first object is on show, whatever the layout left
    // visible.
    for (const auto& player : players) player.hide();
    ToggleButtons(false);
    // With nothing to show, the buttons are never offered.
    if (players.empty()) return;
    engine::Ref<engine::GameObject> first = players[0];
    first.show();
    first->transform().setPosition(p1->transform().position());
    MoveTo(first, p2);
    startRoutine(unlockAfterTheOpening());
}

engine::Routine PlayerSwitchControllerNew::unlockAfterTheOpening() {
    co_await engine::wait(kButtonsLockedAtStart);
    ToggleButtons(true);
}

void PlayerSwitchControllerNew::MoveTo(engine::Ref<engine::GameObject> object,
                                       engine::Ref<engine::GameObject> target,
                                       std::function<void()> onComplete) {
    if (!object) return;
    // A stopped slide never runs its onComplete, so an object called back on its way out is not
    // hidden by the earlier slide.
    if (auto running = slides_.find(object.get()); running != slides_.end()) stopRoutine(running->second);
    slides_[object.get()] = startRoutine(slide(object, target, std::move(onComplete)));
}

engine::Routine PlayerSwitchControllerNew::slide(engine::Ref<engine::GameObject> object,
                                                 engine::Ref<engine::GameObject> target,
                                                 std::function<void()> onComplete) {
    for (;;) {
        // Waiting before the first step means that MoveTo() has stored the handle before the slide
        // can finish and erase it.
        co_await engine::nextFrame();
        // The object may be gone after a wait; the slide then ends without onComplete or
        // arrived().
        if (!object) co_return;
        // Read again each frame, so a moving target is followed. At speed 5, a frame of 0.02 s
        // gives a step of 0.1.
        const engine::Vec3 goal = target->transform().position();
        const engine::Vec3 now =
            moveTowards(object->transform().position(), goal, moveSpeed * engine::Time::deltaTime());
        if (engine::Vec3::distance(now, goal) <= kArrivalDistance) {
            object->transform().setPosition(goal);
            break;
        }
        object->transform().setPosition(now);
    }
    // Erased before the callback, so that an entry made by a slide started there would not be
    // lost.
    slides_.erase(object.get());
    if (onComplete) onComplete();
    arrived(target);
}

void PlayerSwitchControllerNew::arrived(const engine::Ref<engine::GameObject>& target) {
    if (target == p2) {
        ToggleButtons(true);
        EnableAllAnimators(true);
        cameraDrag->SetTarget(cameratarget);
        cameraDrag->EnableDrag(true);
        doorsound->play();
    } else {
        cameraDrag->EnableDrag(true);
    }
}

bool PlayerSwitchControllerNew::canSwitch() const {
    // One object has no neighbour to swap with; it stays on show.
    return players.size() > 1;
}

void PlayerSwitchControllerNew::switchTo(int next, const engine::Ref<engine::GameObject>& outWing,
                                         const engine::Ref<engine::GameObject>& inWing) {
    cameraDrag->EnableDrag(false);
    ToggleButtons(false);
    EnableAllAnimators(false);
    engine::Ref<engine::GameObject> outgoing = players[currentIndex];
    // Captured by value, because the callback runs frames after this function has returned.
    MoveTo(outgoing, outWing, [outgoing] { outgoing.hide(); });
    engine::Ref<engine::GameObject> incoming = players[next];
    incoming.show();
    // Placed on the wing first, or it would slide in from wherever it was last left.
    incoming->transform().setPosition(inWing->transform().position());
    MoveTo(incoming, p2);
    currentIndex = next;
}

void PlayerSwitchControllerNew::OnRightButton() {
    if (!canSwitch()) return;
    switchTo((currentIndex + 1) % players.size(), p3, p1);
}

void PlayerSwitchControllerNew::OnLeftButton() {
    if (!canSwitch()) return;
    // Adding the size first keeps the sum from going negative: with 5 objects, index 0 gives (0 +
    // 5 - 1) % 5 = 4.
    switchTo((currentIndex + players.size() - 1) % players.size(), p1, p3);
}

void PlayerSwitchControllerNew::ToggleButtons(bool interactable) {
    Leftbtn->interactable = interactable;
    Rightbtn->interactable = interactable;
}

// Empty slots and objects without an Animator are skipped.
void PlayerSwitchControllerNew::EnableAllAnimators(bool enable) {
    for (const auto& player : players)
        if (player)
            if (auto animator = player->get<engine::Animator>()) animator->setEnabled(enable);
}

void PlayerSwitchControllerNew::describe(engine::Layout<PlayerSwitchControllerNew>& l) {
    using C = PlayerSwitchControllerNew;
    l.field(COACHLINE_FIELD(C, players));
    l.field(COACHLINE_FIELD(C, Leftbtn));
    l.field(COACHLINE_FIELD(C, Rightbtn));
    l.field(COACHLINE_FIELD(C, p1));
    l.field(COACHLINE_FIELD(C, p2));
    l.field(COACHLINE_FIELD(C, p3));
    l.field(COACHLINE_FIELD(C, cameratarget));
    l.field(COACHLINE_FIELD(C, moveSpeed));
    l.field(COACHLINE_FIELD(C, cameraDrag));
    l.field(COACHLINE_FIELD(C, doorsound));
    l.field(COACHLINE_FIELD(C, cameraOriginalTransform));
    l.op("OnRightButton", &C::OnRightButton);
    l.op("OnLeftButton", &C::OnLeftButton);
    l.op("ToggleButtons", &C::ToggleButtons);
    l.op("EnableAllAnimators", &C::EnableAllAnimators);
}
