/*
 * Derives world poses from local ones through the parent chain and caches them. Readers go through
 * world(), which refreshes the ancestors first and then recomputes this pose only if its inputs
 * changed. The setters write only local values, converted through the parent's world pose; the
 * next read notices the difference.
 */
#include "engine/transform.h"

#include <cstring>

#include "engine/game_object.h"

namespace engine {

namespace {

// Shared by all transforms, so a version number identifies one computed pose. Incrementing before
// use makes the first one 1 and leaves 0 to mean not computed yet.
unsigned long long nextVersion = 0;

// Comparing bits lets a NaN match itself, so it does not force a recompute on every read; 0
// against -0 merely costs one extra recompute.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

Vec3 scaled(const Vec3& a, const Vec3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

}  // namespace

const Transform* Transform::parent() const {
    if (!owner_ || !owner_->parent()) return nullptr;
    return &owner_->parent()->transform();
}

// Holds only if the parent's own pose has just been refreshed, since it compares the parent's
// version number and not its values.
bool Transform::worldIsCurrent(const Transform* p) const {
    return version_ != 0 && madeFromParent_ == p && (!p || madeFromParentVersion_ == p->version_) &&
           sameBits(madeFromPosition_, localPosition) && sameBits(madeFromRotation_, localRotation) &&
           sameBits(madeFromScale_, localScale);
}

const Transform& Transform::world() const {
    const Transform* p = parent();
    // Must come before the check below: a moved grandparent shows up here only as a new version on
    // the parent.
    if (p) p->world();
    if (worldIsCurrent(p)) return *this;
    if (p) {
        // The parent's scale applies before its rotation. An unrotated parent at x = 10 with scale
        // 2 puts a child at local x = 1 at world x = 12.
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * scaled(p->worldScale_, localPosition);
        worldRotation_ = (p->worldRotation_ * localRotation).normalized();
        worldScale_ = scaled(p->worldScale_, localScale);
    } else {
        worldPosition_ = localPosition;
        worldRotation_ = localRotation;
        worldScale_ = localScale;
    }
    madeFromPosition_ = localPosition;
    madeFromRotation_ = localRotation;
    madeFromScale_ = localScale;
    madeFromParent_ = p;
    madeFromParentVersion_ = p ? p->version_ : 0;
    version_ = ++nextVersion;
    return *this;
}

Vec3 Transform::lossyScale() const {
    return world().worldScale_;
}

Vec3 Transform::position() const {
    return world().worldPosition_;
}

void Transform::setPosition(const Vec3& worldPosition) {
    const Transform* p = parent();
    localPosition = p ? p->inverseTransformPoint(worldPosition) : worldPosition;
}

Quat Transform::rotation() const {
    return world().worldRotation_;
}

void Transform::setRotation(const Quat& worldRotation) {
    const Transform* p = parent();
    // Solves world = parent * local for local, hence the inverse on the left.
    localRotation = p ? (p->rotation().inverse() * worldRotation).normalized() : worldRotation.normalized();
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    const Transform& w = world();
    return w.worldPosition_ + w.worldRotation_ * scaled(w.worldScale_, local);
}

Vec3 Transform::inverseTransformPoint(const Vec3& worldPoint) const {
    const Transform& w = world();
    Vec3 s = w.worldScale_;
    Vec3 local = w.worldRotation_.inverse() * (worldPoint - w.worldPosition_);
    // An axis with zero scale has no inverse, so its coordinate comes back as 0 instead of
    // infinity or NaN.
    auto safeDiv = [](float v, float d) { return d != 0 ? v / d : 0.0f; };
    return {safeDiv(local.x, s.x), safeDiv(local.y, s.y), safeDiv(local.z, s.z)};
}

void Transform::lookAt(const Vec3& worldTarget) {
    setRotation(Quat::lookRotation(worldTarget - position()));
}

}  // namespace engine
