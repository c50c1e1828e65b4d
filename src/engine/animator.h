#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {

// The four limbs a figure's inverse kinematics can pull towards a target.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

struct IKGoalState {
    Vec3 position;
    Quat rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
};

// Animation state as the game sees it: named parameters and the state last
// asked to play. The window may draw from it; the game only sets and reads.
class Animator : public Component {
    COACHLINE_COMPONENT(Animator)
  public:
    float speed = 1;

    void setBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int getInteger(std::string_view name) const;
    void setTrigger(std::string_view name) { ++triggers_[std::string(name)]; }
    int triggerCount(std::string_view name) const;
    void play(std::string_view state) {
        state_ = state;
        ++plays_;
    }
    const std::string& currentState() const { return state_; }
    int playCount() const { return plays_; }

    // Inverse kinematics: each frame, after the updates, the animator runs its
    // IK pass; listeners set the goals and the gaze there, as the figure is posed.
    Event<Animator&> ikPass;
    void setIKPosition(AvatarIKGoal goal, const Vec3& position) { goal_(goal).position = position; }
    void setIKRotation(AvatarIKGoal goal, const Quat& rotation) { goal_(goal).rotation = rotation; }
    void setIKPositionWeight(AvatarIKGoal goal, float weight) {
        goal_(goal).positionWeight = clampWeight(weight);
    }
    void setIKRotationWeight(AvatarIKGoal goal, float weight) {
        goal_(goal).rotationWeight = clampWeight(weight);
    }
    const IKGoalState& ikGoal(AvatarIKGoal goal) const { return goals_[static_cast<size_t>(goal)]; }
    void setLookAtWeight(float weight) { lookAtWeight_ = clampWeight(weight); }
    void setLookAtPosition(const Vec3& position) { lookAtPosition_ = position; }
    float lookAtWeight() const { return lookAtWeight_; }
    Vec3 lookAtPosition() const { return lookAtPosition_; }

    static void describe(Layout<Animator>& l);

  protected:
    void lateUpdate() override { ikPass(*this); }

  private:
    static float clampWeight(float w) { return w < 0 ? 0 : w > 1 ? 1 : w; }
    IKGoalState& goal_(AvatarIKGoal goal) { return goals_[static_cast<size_t>(goal)]; }
    IKGoalState goals_[4];
    float lookAtWeight_ = 0;
    Vec3 lookAtPosition_;

    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, int, std::less<>> triggers_;
    std::string state_;
    int plays_ = 0;
};

}  // namespace engine
