/*
 * Finds the ground under a vehicle's wheels and applies suspension, friction and wheel spin for
 * one physics step. updateVehicle casts a ray per wheel through WheelRaycaster, whose castRay runs
 * a WheelRayQuery over the broadphase and keeps the nearest hit. Boxes take a short exact test and
 * other shapes go through Bullet's general one. The contacts then give the suspension forces,
 * which friction needs, so the order of the stages matters.
 */
#include "engine/vehicle_action.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Bullet's filter for a wheel's ray: everything solid but the wheel's own body.
bool rayMayHit(const btBroadphaseProxy& proxy, const btCollisionObject& chassis) {
    auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    // Objects without contact response, such as trigger volumes, do not hold a wheel up.
    if (object == &chassis || !object->hasContactResponse()) return false;
    const int group = physics_groups::kWheelRay;
    const int mask = physics_groups::kStatic | physics_groups::kDynamic | physics_groups::kKinematic;
    // Both sides must agree: the object's group has to be in the ray's mask, and the ray's group
    // in the object's mask.
    return (proxy.m_collisionFilterGroup & mask) != 0 && (group & proxy.m_collisionFilterMask) != 0;
}

struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), chassis(chassis) {
        m_collisionFilterGroup = physics_groups::kWheelRay;
        m_collisionFilterMask =
            physics_groups::kStatic | physics_groups::kDynamic | physics_groups::kKinematic;
        // The default ray test against a convex shape is approximate and goes
        // wrong against the big boxes levels are built on; GJK stays exact.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return rayMayHit(*proxy, chassis); }
    const btCollisionObject& chassis;
};

// Where a ray first enters a box standing alone (most of what wheels roll on),
// worked out exactly in the box's own frame: a general convex test costs many
// times more. Returns false for a ray that starts inside, misses, or meets
// the box beyond `closest` (a fraction of the ray).
bool rayIntoBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& pose,
                btScalar closest, btScalar& fraction, btVector3& normal) {
    // The pose only rotates and moves, so a fraction along the ray means the same in the box's
    // frame as in the world.
    const btVector3 a = pose.invXform(from), b = pose.invXform(to);
    const btVector3 d = b - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    // The ray is inside the box while it is between all three pairs of faces: from the latest
    // entry to the earliest exit. Going from y = 3 to y = -1 against a half height of 1, it
    // crosses the top at 0.5 and the bottom at 1, so it enters at 0.5 through the positive face.
    btScalar enter = 0, leave = 1;
    int enterAxis = -1;
    btScalar enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: the ray either lies between them all along or misses the
        // box, and dividing by d would blow up.
        if (std::fabs(d[axis]) < SIMD_EPSILON) {
            if (a[axis] < -half[axis] || a[axis] > half[axis]) return false;
            continue;
        }
        btScalar t0 = (-half[axis] - a[axis]) / d[axis], t1 = (half[axis] - a[axis]) / d[axis];
        btScalar sign = -1;  // entering through the face on the negative side
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        // It has left one pair of faces before entering another, so it passes the box by.
        if (enter > leave) return false;
    }
    // enterAxis is still -1 when no face is crossed after the start of the ray.
    if (enterAxis < 0 || enter >= closest) return false;  // starts inside, or no nearer than what is known
    btVector3 local(0, 0, 0);
    local[enterAxis] = enterSign;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

// Every object whose bounds the ray crosses, in the broadphase's order, each
// tested as Bullet's own ray test would: the nearest hit wins.
struct WheelRayQuery : btBroadphaseRayCallback {
    WheelRayQuery(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : from(from), to(to), chassis(chassis), general(from, to, chassis) {
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // The broadphase uses these inverses, signs and the ray length to test bounds; a large
            // number stands in for dividing by zero on an axis the ray does not move along.
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = direction.dot(to - from);
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Returning true goes on to the next object. Once a hit lies at fraction 0, nothing can be
        // nearer.
        if (closest == 0 || !rayMayHit(*proxy, chassis)) return true;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btScalar fraction = 1;
            btVector3 normal;
            if (rayIntoBox(from, to, *static_cast<const btBoxShape*>(shape), object->getWorldTransform(),
                           closest, fraction, normal))
                take(object, fraction, normal);
            return true;
        }
        // Starting from the best fraction so far makes the general test report only nearer hits,
        // and clearing the object shows whether this call found one.
        general.m_closestHitFraction = closest;
        general.m_collisionObject = nullptr;
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(object), shape,
                                        object->getWorldTransform(), general);
        if (general.m_collisionObject && general.m_closestHitFraction < closest)
            take(general.m_collisionObject, general.m_closestHitFraction, general.m_hitNormalWorld);
        return true;
    }

    void take(const btCollisionObject* object, btScalar fraction, const btVector3& normal) {
        hit = object;
        // Later objects have to beat this fraction, which makes the result independent of the
        // order they come in.
        closest = fraction;
        hitNormal = normal;
        hitPoint.setInterpolate3(from, to, fraction);
    }

    btVector3 from, to;
    btTransform fromPose, toPose;
    const btCollisionObject& chassis;
    WheelRayCallback general;
    const btCollisionObject* hit = nullptr;
    btScalar closest = 1;
    btVector3 hitNormal{0, 1, 0};
    btVector3 hitPoint{0, 0, 0};
};

}  // namespace

// Bullet takes a non-null return as contact. On a miss the result is left untouched and lastHit_
// becomes null.
void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRayQuery query(from, to, chassis_);
    world_.getBroadphase()->rayTest(from, to, query);
    lastHit_ = query.hit;
    if (!query.hit) return nullptr;
    result.m_hitPointInWorld = query.hitPoint;
    result.m_hitNormalInWorld = query.hitNormal.normalized();
    result.m_distFraction = query.closest;
    return const_cast<btCollisionObject*>(query.hit);
}

// Reads setups by wheel index, so it needs an entry for every wheel before the first step.
void VehicleAction::updateVehicle(btScalar step) {
    const int count = getNumWheels();
    groundObjects.assign(static_cast<size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) updateWheelTransform(i, false);
    for (int i = 0; i < count; ++i) {
        rayCast(m_wheelInfo[i]);
        // lastHit() holds only the latest ray's object, so it is read before the next wheel casts.
        groundObjects[static_cast<size_t>(i)] =
            m_wheelInfo[i].m_raycastInfo.m_isInContact ? raycaster_.lastHit() : nullptr;
    }

    btRigidBody& chassis = *getRigidBody();
    const btScalar invMass = chassis.getInvMass();
    const btScalar mass = invMass > 0 ? 1 / invMass : 0;
    // Each wheel carries an equal share of the weight: 12000 kg on 6 wheels at 9.81 m/s² is 19620
    // N. A body of infinite mass has an inverse mass of 0 and gets no share.
    const btScalar sprungWeight = count > 0 ? mass * gravity_.length() / count : 0;
    for (int i = 0; i < count; ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        const WheelSetup& setup = setups[static_cast<size_t>(i)];
        if (!wheel.m_raycastInfo.m_isInContact) {
            wheel.m_wheelsSuspensionForce = 0;
            continue;
        }
        // Measured from the fully extended wheel. With travel 0.3 and target 0.5 the rest
        // compression is 0.15; at a length of 0.12 the compression is 0.18, so a spring of 35000
        // adds 1050 N to the weight share on flat ground.
        const btScalar compression = setup.travel - wheel.m_raycastInfo.m_suspensionLength;
        const btScalar rest = setup.target * setup.travel;
        btScalar force =
            sprungWeight + setup.spring * (compression - rest) * wheel.m_clippedInvContactDotSuspension;
        // The velocity is positive while the body moves away from the ground, so damping weakens
        // the push then and strengthens it while the body sinks.
        force -= setup.damper * wheel.m_suspensionRelativeVelocity;
        // The lower limit keeps a stretched suspension from pulling the body down to the ground.
        force = std::clamp<btScalar>(force, 0, wheel.m_maxSuspensionForce);
        wheel.m_wheelsSuspensionForce = force;
        btVector3 impulse = wheel.m_raycastInfo.m_contactNormalWS * force * step;
        btVector3 at = wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
        chassis.applyImpulse(impulse, at);
    }

    // Grip is limited by the suspension force set above, so this has to follow that loop.
    updateFriction(step);

    // Wheel spin: rolling with the ground, or slowing freely in the air.
    const btTransform& frame = getChassisWorldTransform();
    for (int i = 0; i < count; ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        btVector3 at = wheel.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition();
        btVector3 velocity = chassis.getVelocityInLocalPoint(at);
        if (wheel.m_raycastInfo.m_isInContact) {
            btVector3 forward = frame.getBasis().getColumn(getForwardAxis());
            // Removes the part of forward that points into the ground, so that on a slope only
            // motion along the surface turns the wheel.
            forward -=
                wheel.m_raycastInfo.m_contactNormalWS * forward.dot(wheel.m_raycastInfo.m_contactNormalWS);
            // Distance rolled over radius, in radians: 10 m/s for 0.02 s on a 0.5 m wheel is 0.4.
            wheel.m_deltaRotation = forward.dot(velocity) * step / wheel.m_wheelsRadius;
        } else {
            const float rate = setups[static_cast<size_t>(i)].dampingRate;
            // At the default rate of 0.25, a step of 0.02 s keeps 99.5% of the spin. The floor of
            // 0 stops the wheel, where a large rate would otherwise reverse it.
            wheel.m_deltaRotation *= std::max<btScalar>(0, 1 - rate * step);
        }
        wheel.m_rotation += wheel.m_deltaRotation;
    }
}

}  // namespace engine
