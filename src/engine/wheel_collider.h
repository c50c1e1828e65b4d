#pragma once

#include "engine/game_object.h"

namespace engine {

struct WheelHit {
    Ref<GameObject> collider;
    Vec3 point;
    Vec3 normal;
};

// A wheel on a spring under a Rigidbody (on one of its children). Its object
// marks the top of the suspension: the wheel's centre hangs down from there
// by up to `suspensionDistance`. At rest the spring carries the wheel's share
// of the body's weight with the wheel `targetPosition` of the way up its
// travel (0 fully extended, 1 fully compressed); `spring` and `damper` act on
// the distance from there.
class WheelCollider : public Component {
    COACHLINE_COMPONENT(WheelCollider)
  public:
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    float spring = 35000;  // newtons per metre
    float damper = 4500;   // newton seconds per metre
    float targetPosition = 0.5f;
    // Height above the wheel's contact with the ground at which its sideways
    // forces act on the body: higher leans the body less in turns.
    float forceAppPointDistance = 0;
    // How fast a wheel that spins freely (in the air) slows, per second.
    float wheelDampingRate = 0.25f;
    float grip = 1.2f;  // friction coefficient of the tyre on the road

    // Set by the vehicle every physics step.
    float motorTorque = 0;  // newton metres; positive drives forward
    float brakeTorque = 0;  // newton metres
    float steerAngle = 0;   // degrees; positive turns right

    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const;
    // 0 fully extended … 1 fully compressed, as of the last physics step.
    float compression() const { return compression_; }
    float rpm() const { return rpm_; }
    // Where the wheel's centre is and how it is turned (steering and spin).
    void getWorldPose(Vec3& position, Quat& rotation) const;

    static void describe(Layout<WheelCollider>& l);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    WheelHit hit_;
    float compression_ = 0;
    float rpm_ = 0;
    float spin_ = 0;  // radians
    Vec3 centre_;
    bool simulated_ = false;
    bool attached_ = false;
};

}  // namespace engine
