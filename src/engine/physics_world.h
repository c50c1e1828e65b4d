#pragma once

#include <memory>

#include "engine/math.h"

class btVector3;

namespace engine {

class Engine;
class Rigidbody;
class Collider;
class WheelCollider;
struct PhysicsBodyState;
struct PhysicsColliderState;

// The simulation of the running game, on Bullet. One fixed step of the
// engine (0.02 s) runs after the game's fixed updates, in sub-steps short
// enough (1/120 s or less) that wheels stay planted under a heavy bus. After
// each step the bodies' poses are written to their objects and the trigger
// and collision events are sent, in a fixed order, so the same inputs give the
// same run.
class PhysicsWorld {
  public:
    static constexpr double kLongestSubStep = 1.0 / 120.0;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);

    // One fixed step of `seconds`; the engine calls it after each fixed update.
    void step(double seconds);
    static int subStepsFor(double seconds);
    long long stepCount() const { return steps_; }
    int bodyCount() const;
    int staticColliderCount() const;

    // Plumbing for the physics components: they join while enabled on a
    // shown object.
    void attach(Rigidbody& body);
    void detach(Rigidbody& body);
    void attach(Collider& collider);
    void detach(Collider& collider);
    void attach(WheelCollider& wheel);
    void detach(WheelCollider& wheel);
    // A body's shape or mass set-up changed: it is rebuilt before the next step.
    void rebuild(Rigidbody& body);

  private:
    struct Impl;
    void interpolatePoses();
    void refreshAssignments();
    void buildBody(PhysicsBodyState& state);
    void buildStandalone(PhysicsColliderState& state);
    void applyGameChanges(double subStep);
    void writeBack(double seconds, double subStep);
    void sweepBack(PhysicsBodyState& state, const btVector3& from);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    long long steps_ = 0;
    int fixedHook_ = 0;
    int renderHook_ = 0;
};

}  // namespace engine
