#pragma once

#include "engine/game_object.h"

namespace engine {

struct PhysicsBodyState;

// A centre of mass the layout sets, in the object's frame; unset means the
// centre of the body's colliders.
struct CenterOfMassSetting {
    bool set = false;
    Vec3 local;
};
template <>
struct FieldTraits<CenterOfMassSetting> {
    static void bind(CenterOfMassSetting& out, const LayoutValue& v, BindContext& ctx) {
        Vec3 local;
        FieldTraits<Vec3>::bind(local, v, ctx);
        out = {true, local};
    }
};

// A body the physics moves: its object's pose follows the simulation, and a
// pose set by game code (a start point, a reset) moves the body with it.
// Colliders on the object and its children make up its shape.
//
// Drag has the usual game-engine meaning: every sub-step the velocity loses
// drag × step of itself, so 0.01 lets a bus roll on, 10 stops it within about
// a second, and 50 stops it hard.
class Rigidbody : public Component {
    COACHLINE_COMPONENT(Rigidbody)
  public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by game code; pushes dynamic bodies, ignores forces.
    bool isKinematic = false;
    // The drawn pose is blended between the last two physics steps.
    bool interpolate = false;
    // Swept tests so that a fast body does not pass through thin walls.
    bool continuousCollisionDetection = false;

    Vec3 velocity() const { return velocity_; }
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void setAngularVelocity(const Vec3& w);
    // The velocity of a world point moving with the body.
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    // In the object's own frame. Unless set, the centre of the body's
    // colliders, weighted by their volumes.
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    // Forces act through the next physics step (all of its sub-steps).
    void addForce(const Vec3& force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint);
    void addTorque(const Vec3& torque);

    static void describe(Layout<Rigidbody>& l);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsBodyState;

    Vec3 velocity_;
    Vec3 angularVelocity_;
    CenterOfMassSetting centerOfMass_;
    Vec3 force_;
    Vec3 torque_;
    PhysicsBodyState* state_ = nullptr;  // the world's record while the body is simulated
    int serial_ = 0;                     // the world's id for this body, kept across rebuilds
};

}  // namespace engine
