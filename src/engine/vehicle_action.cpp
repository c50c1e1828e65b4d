#include "engine/vehicle_action.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>

namespace engine {

namespace {

struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), chassis(chassis) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &chassis || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject& chassis;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRayCallback callback(from, to, chassis_);
    callback.m_collisionFilterGroup = physics_groups::kWheelRay;
    callback.m_collisionFilterMask =
        physics_groups::kStatic | physics_groups::kDynamic | physics_groups::kKinematic;
    // The default ray test against a convex shape is approximate and goes
    // wrong against the big boxes levels are built on; GJK stays exact.
    callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_.rayTest(from, to, callback);
    lastHit_ = nullptr;
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    lastHit_ = callback.m_collisionObject;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
}

void VehicleAction::updateVehicle(btScalar step) {
    const int count = getNumWheels();
    groundObjects.assign(static_cast<size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) updateWheelTransform(i, false);
    for (int i = 0; i < count; ++i) {
        rayCast(m_wheelInfo[i]);
        groundObjects[static_cast<size_t>(i)] =
            m_wheelInfo[i].m_raycastInfo.m_isInContact ? raycaster_.lastHit() : nullptr;
    }

    btRigidBody& chassis = *getRigidBody();
    const btScalar invMass = chassis.getInvMass();
    const btScalar mass = invMass > 0 ? 1 / invMass : 0;
    const btScalar sprungWeight = count > 0 ? mass * gravity_.length() / count : 0;
    for (int i = 0; i < count; ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        const WheelSetup& setup = setups[static_cast<size_t>(i)];
        if (!wheel.m_raycastInfo.m_isInContact) {
            wheel.m_wheelsSuspensionForce = 0;
            continue;
        }
        const btScalar compression = setup.travel - wheel.m_raycastInfo.m_suspensionLength;
        const btScalar rest = setup.target * setup.travel;
        btScalar force =
            sprungWeight + setup.spring * (compression - rest) * wheel.m_clippedInvContactDotSuspension;
        force -= setup.damper * wheel.m_suspensionRelativeVelocity;
        force = std::clamp<btScalar>(force, 0, wheel.m_maxSuspensionForce);
        wheel.m_wheelsSuspensionForce = force;
        btVector3 impulse = wheel.m_raycastInfo.m_contactNormalWS * force * step;
        btVector3 at = wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
        chassis.applyImpulse(impulse, at);
    }

    updateFriction(step);

    // Wheel spin: rolling with the ground, or slowing freely in the air.
    const btTransform& frame = getChassisWorldTransform();
    for (int i = 0; i < count; ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        btVector3 at = wheel.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition();
        btVector3 velocity = chassis.getVelocityInLocalPoint(at);
        if (wheel.m_raycastInfo.m_isInContact) {
            btVector3 forward = frame.getBasis().getColumn(getForwardAxis());
            forward -=
                wheel.m_raycastInfo.m_contactNormalWS * forward.dot(wheel.m_raycastInfo.m_contactNormalWS);
            wheel.m_deltaRotation = forward.dot(velocity) * step / wheel.m_wheelsRadius;
        } else {
            const float rate = setups[static_cast<size_t>(i)].dampingRate;
            wheel.m_deltaRotation *= std::max<btScalar>(0, 1 - rate * step);
        }
        wheel.m_rotation += wheel.m_deltaRotation;
    }
}

}  // namespace engine
