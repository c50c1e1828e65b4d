#pragma once

// Bullet-side records of the physics world. Included by the engine's physics
// sources only: game code sees rigidbody.h, colliders.h, wheel_collider.h and
// physics_world.h.

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <memory>
#include <vector>

#include "engine/colliders.h"
#include "engine/rigidbody.h"
#include "engine/wheel_collider.h"

namespace engine {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat{static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                static_cast<float>(q.w())}
        .normalized();
}

// Collision groups: what may touch what. Static colliders never pair with
// each other or with kinematic bodies; trigger zones never pair with each
// other and are invisible to wheel rays.
namespace physics_groups {
constexpr int kDynamic = 1 << 6;
constexpr int kKinematic = 1 << 7;
constexpr int kStatic = 1 << 8;
constexpr int kTrigger = 1 << 9;
constexpr int kWheelRay = 1 << 10;
constexpr int kDynamicMask = kDynamic | kKinematic | kStatic | kTrigger | kWheelRay;
constexpr int kKinematicMask = kDynamic | kTrigger | kWheelRay;
constexpr int kStaticMask = kDynamic | kWheelRay;
constexpr int kTriggerMask = kDynamic | kKinematic;
}  // namespace physics_groups

// Anything the simulation can touch: a body, or a collider standing alone
// (static or a trigger zone). Bullet objects point back here.
struct PhysicsParticipant {
    virtual ~PhysicsParticipant() = default;
    // The object that trigger and collision events name.
    virtual GameObject* identity() const = 0;

    int serial = 0;
    bool trigger = false;
    int parentBodySerial = 0;  // a trigger on a body's object or below never fires for that body
    Vec3 preStepVelocity;      // before the current sub-step, for impact speeds
};

class VehicleAction;
class WheelRaycaster;

struct PhysicsBodyState final : PhysicsParticipant {
    ~PhysicsBodyState() override;
    GameObject* identity() const override { return owner ? &owner->object() : nullptr; }

    Ref<Rigidbody> owner;
    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<WheelCollider>> wheels;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<VehicleAction> vehicle;
    btDiscreteDynamicsWorld* world = nullptr;  // while added

    Vec3 com;  // centre of mass in the object's frame, scaled
    float appliedMass = 0;
    bool kinematic = false;
    bool appliedGravity = true;
    bool appliedCcd = false;
    float sweepRadius = 0.1f;

    // What the physics last wrote to the object's transform: any other pose
    // found there was set by game code and moves the body.
    Vec3 writtenPosition;
    Quat writtenRotation;
    Vec3 previousPosition, currentPosition;  // the last two steps, for interpolation
    Quat previousRotation, currentRotation;
    Vec3 kinematicFrom, kinematicTo;
    Quat kinematicFromRotation, kinematicToRotation;

    btTransform bodyTransformFor(const Vec3& objectPosition, const Quat& objectRotation) const;
};

struct PhysicsColliderState final : PhysicsParticipant {
    ~PhysicsColliderState() override;
    GameObject* identity() const override { return owner ? &owner->object() : nullptr; }

    Ref<Collider> owner;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    btDiscreteDynamicsWorld* world = nullptr;
    Vec3 syncedPosition;
    Quat syncedRotation;
    Vec3 syncedScale;
};

}  // namespace engine
