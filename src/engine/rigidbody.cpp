/*
 * Keeps a body's velocity, gathers its forces and works out its centre of mass, passing changes to
 * the Bullet body while there is one. Velocity setters write the field and the simulated body,
 * whereas forces only add up in fields until the physics world takes them. Offsets for torque and
 * point velocity are measured from worldCenterOfMass(), which walks the colliders on each call
 * unless a centre was set.
 */
#include "engine/rigidbody.h"

#include <cmath>

#include "engine/colliders.h"
#include "engine/engine.h"
#include "engine/physics_internal.h"
#include "engine/physics_world.h"

namespace engine {

namespace {

// Serves only as a weight, so a mesh counts as its bounding box, and spheres and capsules grow by
// the largest axis scale.
float volumeOf(const ColliderGeometry& g, const Vec3& s) {
    Vec3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    float largest = std::max({scale.x, scale.y, scale.z});
    switch (g.kind) {
        case ColliderKind::Box:
            return std::fabs(g.size.x * scale.x * g.size.y * scale.y * g.size.z * scale.z);
        case ColliderKind::Sphere: {
            float r = g.radius * largest;
            return 4.18879f * r * r * r;
        }
        case ColliderKind::Capsule: {
            float r = g.radius * largest;
            // The height includes both round ends: radius 0.5 and height 2 leave a cylinder of 1,
            // about 1.31 in volume. A height below the diameter gives a plain sphere.
            float length = std::max(0.0f, g.height * largest - 2 * r);
            return 3.14159f * r * r * (length + 4.0f / 3.0f * r);
        }
        case ColliderKind::Mesh: {
            if (g.vertices.empty()) return 0;
            Vec3 lo = g.vertices[0], hi = g.vertices[0];
            for (const Vec3& v : g.vertices) {
                lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
            }
            Vec3 e = hi - lo;
            return std::fabs(e.x * scale.x * e.y * scale.y * e.z * scale.z);
        }
    }
    return 0;
}

}  // namespace

void Rigidbody::setVelocity(const Vec3& v) {
    velocity_ = v;
    if (state_ && state_->body && !state_->kinematic) {
        state_->body->setLinearVelocity(toBt(v));
        // Bullet does not move a sleeping body, so without this the new velocity would have no
        // effect.
        state_->body->activate(true);
    }
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    if (state_ && state_->body && !state_->kinematic) {
        state_->body->setAngularVelocity(toBt(w));
        state_->body->activate(true);
    }
}

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    return velocity_ + angularVelocity_.cross(worldPoint - worldCenterOfMass());
}

Vec3 Rigidbody::centerOfMass() const {
    if (centerOfMass_.set) return centerOfMass_.local;
    // The colliders that make up this body, weighted by volume, in this object's frame.
    const Transform& own = object().transform();
    const Vec3 position = own.position();
    const Quat inverse = own.rotation().inverse();
    const Vec3 scale = own.lossyScale();
    Vec3 sum;
    float total = 0;
    auto visit = [&](auto& self, const GameObject& o) -> void {
        for (const auto& c : o.components()) {
            auto* rb = dynamic_cast<const Rigidbody*>(c.get());
            // Checked before any collider is counted, since component order is not fixed.
            // Returning also leaves out everything below this object; a disabled body does not
            // stop the walk.
            if (rb && rb != this && rb->isActiveAndEnabled()) return;  // another body's parts
        }
        for (const auto& c : o.components()) {
            auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || collider->isTrigger || !collider->isActiveAndEnabled()) continue;
            ColliderGeometry g = collider->geometry();
            const Transform& t = o.transform();
            float volume = volumeOf(g, t.lossyScale());
            // Only position and rotation are undone here, so the average is taken at world size.
            // Scale is divided out at the end because transformPoint applies it again: at scale 2,
            // a local centre of 1 averages as 2 and returns as 1.
            Vec3 centre = inverse * (t.transformPoint(g.center) - position);
            sum += centre * volume;
            total += volume;
        }
        for (const auto& child : o.children())
            if (child->activeInHierarchy()) self(self, *child);
    };
    visit(visit, object());
    if (total <= 0) return {};
    Vec3 c = sum / total;
    // An axis scaled to zero has no extent, so it yields 0 instead of a division by zero.
    auto unscale = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {unscale(c.x, scale.x), unscale(c.y, scale.y), unscale(c.z, scale.z)};
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    centerOfMass_ = {true, local};
    if (state_) Engine::current().physics().rebuild(*this);
}

void Rigidbody::resetCenterOfMass() {
    centerOfMass_ = {};
    if (state_) Engine::current().physics().rebuild(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return object().transform().transformPoint(centerOfMass());
}

void Rigidbody::addForce(const Vec3& force) {
    force_ += force;
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint) {
    force_ += force;
    // A force of 3 along y, applied 2 along x from the centre, adds a torque of 6 about z.
    torque_ += (worldPoint - worldCenterOfMass()).cross(force);
}

void Rigidbody::addTorque(const Vec3& torque) {
    torque_ += torque;
}

void Rigidbody::onEnable() {
    if (isLive()) Engine::current().physics().attach(*this);
}

void Rigidbody::onDisable() {
    // Tests the id, not state_, so detach runs even when no record exists. The engine may already
    // be gone, hence tryCurrent.
    if (serial_)
        if (Engine* e = Engine::tryCurrent()) e->physics().detach(*this);
}

void Rigidbody::describe(Layout<Rigidbody>& l) {
    l.field(COACHLINE_FIELD(Rigidbody, mass));
    l.field(COACHLINE_FIELD(Rigidbody, drag));
    l.field(COACHLINE_FIELD(Rigidbody, angularDrag));
    l.field(COACHLINE_FIELD(Rigidbody, useGravity));
    l.field(COACHLINE_FIELD(Rigidbody, freezeRotation));
    l.field(COACHLINE_FIELD(Rigidbody, isKinematic));
    l.field(COACHLINE_FIELD(Rigidbody, interpolate));
    l.field(COACHLINE_FIELD(Rigidbody, continuousCollisionDetection));
    // Binding marks the centre as set, so even a layout value of zero turns off the collider
    // average.
    l.field("centerOfMass", &Rigidbody::centerOfMass_);
    l.field("velocity", &Rigidbody::velocity_);
}

}  // namespace engine
