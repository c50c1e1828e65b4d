#pragma once

#include "engine/animator.h"
#include "engine/game_object.h"

// The seated driver figure's limbs, gaze and spine: at its animator's
// inverse-kinematics pass the hands follow the steering wheel grips, the feet
// the pedals and the eyes the look target; after the frame's animation the
// spine bone takes a fixed local rotation.
class DriverIKController : public engine::Component {
    COACHLINE_COMPONENT(DriverIKController)
  public:
    engine::Ref<engine::Animator> _animator;
    bool useLeftHandIK = false;
    bool useRightHandIK = false;
    engine::Ref<engine::GameObject> TargetLeftHandIk;
    engine::Ref<engine::GameObject> TargetRightHandIk;
    bool useFootIK = false;
    engine::Ref<engine::GameObject> TargetLeftFootIk;
    engine::Ref<engine::GameObject> TargetRightFootIk;
    bool useLookAt = false;
    engine::Ref<engine::GameObject> lookAtTarget;
    bool useSpineLook = false;
    engine::Ref<engine::GameObject> spineBone;
    engine::Vec3 SpineTargetRotation;  // Euler angles, degrees

    void EnableBothHandsIK(bool on);
    void EnableLeftHandIK(bool on);
    void EnableRightHandIK(bool on);
    void EnableFootIK(bool on);
    void EnableLookAt(bool on);
    void EnableSpineLook(bool on);

    // The IK pass of `_animator`; the engine runs it once a frame.
    void onAnimatorIK(engine::Animator& animator);

    static void describe(engine::Layout<DriverIKController>& l);

  protected:
    void onEnable() override;
    void start() override { listen(); }
    void onDisable() override;
    void lateUpdate() override;

  private:
    void listen();
    engine::Ref<engine::Animator> listening_;
    int listener_ = 0;
};
