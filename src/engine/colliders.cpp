/*
 * Turns each collider's laid-out fields into a ColliderGeometry and ties colliders to the physics
 * world as they are enabled and disabled. Where a size, radius, height or mesh is left unset,
 * geometry() derives it from the object's drawn shape, or from a unit-scale default if nothing is
 * drawn. The result is rebuilt on each call, unscaled, so it follows later changes to the fields
 * or shape.
 */
#include "engine/colliders.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"

namespace engine {

namespace {

bool drawn(const GameObject& o) {
    return o.shape.kind != ShapeKind::None;
}

bool flat(const GameObject& o) {
    return o.shape.kind == ShapeKind::Plane || o.shape.kind == ShapeKind::RoadStrip;
}

// Corners 0 to 3 lie on the -z face and 4 to 7 on the +z face. The 36 indices make two triangles
// per face, wound so that right-handed normals point outward; keep that order when editing.
void boxMesh(const Vec3& size, ColliderGeometry& g) {
    Vec3 h = size * 0.5f;
    g.vertices = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                  {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    g.triangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                   3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
}

}  // namespace

Ref<Rigidbody> Collider::attachedRigidbody() const {
    // The search starts at the collider's own object. A disabled body is passed over, so an
    // enabled one further up can still claim the collider.
    for (const GameObject* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled())
                return Ref<Rigidbody>(*rb);
    return {};
}

void Collider::onEnable() {
    if (isLive()) Engine::current().physics().attach(*this);
}

void Collider::onDisable() {
    // A zero serial_ skips the detach, and tryCurrent allows for a disable when no engine is
    // running.
    if (serial_)
        if (Engine* e = Engine::tryCurrent()) e->physics().detach(*this);
}

void Collider::describe(Layout<Collider>& l) {
    l.field(COACHLINE_FIELD(Collider, isTrigger));
    l.field(COACHLINE_FIELD(Collider, center));
}

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderKind::Box;
    g.center = center;
    const GameObject& o = object();
    // One nonzero component is enough for the whole size to be taken as laid out: {2, 0, 0} stays
    // that and is not filled in from the shape.
    if (size.x != 0 || size.y != 0 || size.z != 0) {
        g.size = size;
    } else if (drawn(o)) {
        g.size = o.shape.size;
        if (flat(o)) g.size.y = 0;  // the thinnest box: a plane or a road strip has no depth
    }
    return g;
}

void BoxCollider::describe(Layout<BoxCollider>& l) {
    l.inherit<Collider>();
    l.field(COACHLINE_FIELD(BoxCollider, size));
}

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderKind::Sphere;
    g.center = center;
    const GameObject& o = object();
    if (radius > 0)
        g.radius = radius;
    else if (drawn(o))
        g.radius = std::max({o.shape.size.x, o.shape.size.y, o.shape.size.z}) * 0.5f;
    return g;
}

void SphereCollider::describe(Layout<SphereCollider>& l) {
    l.inherit<Collider>();
    l.field(COACHLINE_FIELD(SphereCollider, radius));
}

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderKind::Capsule;
    g.center = center;
    g.axis = std::clamp(direction, 0, 2);
    const GameObject& o = object();
    // Radius and height fall back independently: a laid-out radius of 0.3 on a drawn shape 3 high
    // gives radius 0.3 and height 3.
    g.radius = radius > 0 ? radius : drawn(o) ? o.shape.size.x * 0.5f : 0.5f;
    g.height = height > 0 ? height : drawn(o) ? o.shape.size.y : 2.0f;
    return g;
}

void CapsuleCollider::describe(Layout<CapsuleCollider>& l) {
    l.inherit<Collider>();
    l.field(COACHLINE_FIELD(CapsuleCollider, radius));
    l.field(COACHLINE_FIELD(CapsuleCollider, height));
    l.field(COACHLINE_FIELD(CapsuleCollider, direction));
}

ColliderGeometry MeshCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderKind::Mesh;
    g.center = center;
    // Laid-out vertices are used with their own triangles as they stand; the drawn shape is then
    // ignored.
    if (!vertices.empty()) {
        g.vertices = vertices;
        g.triangles = triangles;
        return g;
    }
    const GameObject& o = object();
    Vec3 size = drawn(o) ? o.shape.size : Vec3{1, 1, 1};
    if (flat(o)) {
        Vec3 h = size * 0.5f;
        // A flat shape becomes one quad at y = 0, its two triangles wound so that right-handed
        // normals point up.
        g.vertices = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
        g.triangles = {0, 2, 1, 0, 3, 2};
    } else {
        boxMesh(size, g);
    }
    return g;
}

void MeshCollider::describe(Layout<MeshCollider>& l) {
    l.inherit<Collider>();
    l.field(COACHLINE_FIELD(MeshCollider, vertices));
    l.field(COACHLINE_FIELD(MeshCollider, triangles));
}

}  // namespace engine
