#pragma once

#include <vector>

#include "engine/game_object.h"

namespace engine {

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

// The shape of one collider in its object's frame, before the object's scale.
struct ColliderGeometry {
    ColliderKind kind = ColliderKind::Box;
    Vec3 center;
    Vec3 size{1, 1, 1};          // box: full extents
    float radius = 0.5f;         // sphere, capsule
    float height = 2;            // capsule: end to end, caps included
    int axis = 1;                // capsule: 0 x, 1 y, 2 z
    std::vector<Vec3> vertices;  // mesh
    std::vector<int> triangles;  // mesh: three vertex indices each
};

// Base of the colliders. A collider under a Rigidbody (on its object or a
// child) is part of that body; any other collider is static. A trigger zone
// does not block: it reports enter and leave events to every component of
// both objects, each told the other object.
class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center;

    virtual ColliderGeometry geometry() const { return {}; }
    // The body this collider is part of: the nearest enabled Rigidbody on its
    // object or above; empty for a static collider.
    Ref<class Rigidbody> attachedRigidbody() const;

    static void describe(Layout<Collider>& l);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    int serial_ = 0;
};

// A size of zero in a layout means "the size of the object's drawn shape".
class BoxCollider : public Collider {
    COACHLINE_COMPONENT(BoxCollider)
  public:
    Vec3 size;
    ColliderGeometry geometry() const override;
    static void describe(Layout<BoxCollider>& l);
};

class SphereCollider : public Collider {
    COACHLINE_COMPONENT(SphereCollider)
  public:
    float radius = 0;
    ColliderGeometry geometry() const override;
    static void describe(Layout<SphereCollider>& l);
};

class CapsuleCollider : public Collider {
    COACHLINE_COMPONENT(CapsuleCollider)
  public:
    float radius = 0;
    float height = 0;
    int direction = 1;  // 0 x, 1 y, 2 z
    ColliderGeometry geometry() const override;
    static void describe(Layout<CapsuleCollider>& l);
};

// Triangles for roads and terrain. With no vertices laid out, the mesh is the
// object's drawn shape (a plane or road strip is its top face). Static only:
// under a Rigidbody it collides as the convex hull of its vertices.
class MeshCollider : public Collider {
    COACHLINE_COMPONENT(MeshCollider)
  public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    ColliderGeometry geometry() const override;
    static void describe(Layout<MeshCollider>& l);
};

}  // namespace engine
