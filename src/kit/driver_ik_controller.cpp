/*
 * Feeds a figure's limb and gaze goals to its animator and sets its spine bone. A listener on the
 * animator's ikPass calls onAnimatorIK, which turns flags and targets into weights and poses; the
 * spine is written directly in lateUpdate. The Enable methods only set flags, read at the next
 * pass or late update.
 */
#include "kit/driver_ik_controller.h"

using engine::AvatarIKGoal;

void DriverIKController::EnableBothHandsIK(bool on) {
    useLeftHandIK = on;
    useRightHandIK = on;
}
void DriverIKController::EnableLeftHandIK(bool on) {
    useLeftHandIK = on;
}
// An RCC_DriverIKController linked to this component rewrites the flag at each of its updates, so
// a value set here may last only until then.
void DriverIKController::EnableRightHandIK(bool on) {
    useRightHandIK = on;
}
void DriverIKController::EnableFootIK(bool on) {
    useFootIK = on;
}
void DriverIKController::EnableLookAt(bool on) {
    useLookAt = on;
}
void DriverIKController::EnableSpineLook(bool on) {
    useSpineLook = on;
}

void DriverIKController::onEnable() {
    listen();
}

void DriverIKController::onDisable() {
    // Goes by listening_, not `_animator`, which may have been reassigned since the listener was
    // added. Clearing it lets the next enable register afresh.
    if (listening_) listening_->ikPass.remove(listener_);
    listening_.reset();
}

// Moves the listener to the present `_animator`. onEnable, start and lateUpdate all come here, so
// the early return is what keeps one animator from being given the listener twice. An empty
// `_animator` just drops the old listener.
void DriverIKController::listen() {
    if (listening_ == _animator) return;
    if (listening_) listening_->ikPass.remove(listener_);
    listening_ = _animator;
    if (_animator) listener_ = _animator->ikPass.add(*this, [this](engine::Animator& a) { onAnimatorIK(a); });
}

void DriverIKController::onAnimatorIK(engine::Animator& animator) {
    // Between a reassignment of `_animator` and the late update that moves the listener, the old
    // animator may still call; its pass is ignored.
    if (!_animator || &animator != _animator.get()) return;
    auto follow = [&](AvatarIKGoal goal, bool wanted, const engine::Ref<engine::GameObject>& target) {
        // The zero weight is written too, so a limb whose flag is off or whose target is gone is
        // released at this pass.
        float weight = wanted && target ? 1.0f : 0.0f;
        animator.setIKPositionWeight(goal, weight);
        animator.setIKRotationWeight(goal, weight);
        if (weight == 1) {
            animator.setIKPosition(goal, target->transform().position());
            animator.setIKRotation(goal, target->transform().rotation());
        }
    };
    follow(AvatarIKGoal::LeftHand, useLeftHandIK, TargetLeftHandIk);
    follow(AvatarIKGoal::RightHand, useRightHandIK, TargetRightHandIk);
    follow(AvatarIKGoal::LeftFoot, useFootIK, TargetLeftFootIk);
    follow(AvatarIKGoal::RightFoot, useFootIK, TargetRightFootIk);
    if (useLookAt && lookAtTarget) {
        animator.setLookAtWeight(1);
        animator.setLookAtPosition(lookAtTarget->transform().position());
    } else {
        animator.setLookAtWeight(0);
    }
}

void DriverIKController::lateUpdate() {
    // An animator set after the figure woke is picked up here.
    if (listening_ != _animator) listen();
    // Replaces the local rotation rather than adding to it. Turning the flag off stops the writes
    // but does not put the earlier rotation back.
    if (useSpineLook && spineBone) spineBone->transform().setLocalEulerAngles(SpineTargetRotation);
}

void DriverIKController::describe(engine::Layout<DriverIKController>& l) {
    l.field(COACHLINE_FIELD(DriverIKController, _animator));
    l.field(COACHLINE_FIELD(DriverIKController, useLeftHandIK));
    l.field(COACHLINE_FIELD(DriverIKController, useRightHandIK));
    l.field(COACHLINE_FIELD(DriverIKController, TargetLeftHandIk));
    l.field(COACHLINE_FIELD(DriverIKController, TargetRightHandIk));
    l.field(COACHLINE_FIELD(DriverIKController, useFootIK));
    l.field(COACHLINE_FIELD(DriverIKController, TargetLeftFootIk));
    l.field(COACHLINE_FIELD(DriverIKController, TargetRightFootIk));
    l.field(COACHLINE_FIELD(DriverIKController, useLookAt));
    l.field(COACHLINE_FIELD(DriverIKController, lookAtTarget));
    l.field(COACHLINE_FIELD(DriverIKController, useSpineLook));
    l.field(COACHLINE_FIELD(DriverIKController, spineBone));
    l.field(COACHLINE_FIELD(DriverIKController, SpineTargetRotation));
    l.op("EnableBothHandsIK", &DriverIKController::EnableBothHandsIK);
    l.op("EnableLeftHandIK", &DriverIKController::EnableLeftHandIK);
    l.op("EnableRightHandIK", &DriverIKController::EnableRightHandIK);
    l.op("EnableFootIK", &DriverIKController::EnableFootIK);
    l.op("EnableLookAt", &DriverIKController::EnableLookAt);
    l.op("EnableSpineLook", &DriverIKController::EnableSpineLook);
}
