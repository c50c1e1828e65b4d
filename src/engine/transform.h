#pragma once

#include "engine/math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent; the
// world values are derived through the parent chain. The world pose is kept
// once worked out, with the local pose and the parent's pose version it came
// from: it goes stale when either changes, so a query after nothing moved
// costs a few comparisons up the chain instead of a rotation per parent.
class Transform {
  public:
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation = Quat::euler(degrees); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }
    void rotate(const Vec3& eulerDegrees) {
        localRotation = (localRotation * Quat::euler(eulerDegrees)).normalized();
    }
    void lookAt(const Vec3& worldTarget);

    // Copies the world pose of another transform (a start point onto a bus).
    void copyPose(const Transform& other) {
        setPosition(other.position());
        setRotation(other.rotation());
    }

  private:
    friend class GameObject;
    const Transform* parent() const;
    // Brings the kept world pose up to date; returns it.
    const Transform& world() const;
    bool worldIsCurrent(const Transform* parent) const;

    const GameObject* owner_ = nullptr;

    // The kept world pose, and what it was made from.
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_{1, 1, 1};
    mutable Vec3 madeFromPosition_;
    mutable Quat madeFromRotation_;
    mutable Vec3 madeFromScale_;
    mutable const Transform* madeFromParent_ = nullptr;
    mutable unsigned long long madeFromParentVersion_ = 0;
    // Unique over the whole run each time the world pose is worked out anew; 0 before.
    mutable unsigned long long version_ = 0;
};

}  // namespace engine
