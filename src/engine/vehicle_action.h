#pragma once

// The wheels of one body, on Bullet's raycast vehicle. Internal to the
// engine's physics.

#include <vector>

#include "engine/physics_internal.h"

namespace engine {

// Casts a wheel's ray against everything solid except the wheel's own body.
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
        : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    const btCollisionObject* lastHit() const { return lastHit_; }

  private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
    const btCollisionObject* lastHit_ = nullptr;
};

// Per-wheel suspension set-up in the terms of a WheelCollider.
struct WheelSetup {
    float travel = 0.3f;
    float spring = 35000;
    float damper = 4500;
    float target = 0.5f;
    float dampingRate = 0.25f;
};

// Bullet's raycast vehicle with the suspension of a WheelCollider: the
// spring carries the wheel's share of the weight at the rest position and
// works on the distance from there (Bullet's own spring has no preload, so a
// heavy bus would sit on its bump stops). The suspension force of each wheel
// is clamped at `maxSuspensionForce`, set from the body's mass.
class VehicleAction : public btRaycastVehicle {
  public:
    VehicleAction(const btVehicleTuning& tuning, btRigidBody& chassis, WheelRaycaster& raycaster,
                  btVector3 gravity)
        : btRaycastVehicle(tuning, &chassis, &raycaster), raycaster_(raycaster), gravity_(gravity) {}

    void updateVehicle(btScalar step) override;

    std::vector<WheelSetup> setups;
    std::vector<const btCollisionObject*> groundObjects;  // what each wheel stands on, if anything

  private:
    WheelRaycaster& raycaster_;
    btVector3 gravity_;
};

}  // namespace engine
