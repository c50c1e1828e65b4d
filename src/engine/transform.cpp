#include "engine/transform.h"

#include "engine/game_object.h"

namespace engine {

const Transform* Transform::parent() const {
    if (!owner_ || !owner_->parent()) return nullptr;
    return &owner_->parent()->transform();
}

static Vec3 scaled(const Vec3& a, const Vec3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? scaled(p->lossyScale(), localScale) : localScale;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation).normalized() : localRotation;
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parent();
    localRotation = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return position() + rotation() * scaled(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    Vec3 s = lossyScale();
    Vec3 local = rotation().inverse() * (world - position());
    auto safeDiv = [](float v, float d) { return d != 0 ? v / d : 0.0f; };
    return {safeDiv(local.x, s.x), safeDiv(local.y, s.y), safeDiv(local.z, s.z)};
}

void Transform::lookAt(const Vec3& worldTarget) {
    setRotation(Quat::lookRotation(worldTarget - position()));
}

}  // namespace engine
