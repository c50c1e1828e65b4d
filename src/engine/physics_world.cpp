/*
 * Runs the scenes' physics on a Bullet world and carries the results back to the objects.
 * Attaching or detaching a component marks the assignments dirty; the next fixed step then works
 * out which colliders and wheels belong to which body and builds the Bullet objects. That step
 * takes in what game code changed, runs the sub-steps while noting who touched whom, writes poses
 * and velocities back and delivers events last. Before rendering, a hook blends the last two
 * poses. The pose last written to an object tells a move by game code from one by physics.
 */
#include "engine/physics_world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/collision.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics_shapes.h"
#include "engine/vehicle_action.h"

namespace engine {

namespace {

// Contacts closer than this count as touching: about the contact offset of
// the usual game engines, so a zone fires as a bus's nose reaches it.
constexpr int kMaxSubSteps = 16;

// A quaternion and its negative describe the same rotation, so the dot product is compared without
// its sign. The tolerances let small rounding differences pass without the object counting as
// moved.
bool samePose(const Vec3& p, const Quat& q, const Vec3& p2, const Quat& q2) {
    if ((p - p2).length() > 1e-5f) return false;
    float dot = std::fabs(q.x * q2.x + q.y * q2.y + q.z * q2.z + q.w * q2.w);
    return dot > 1.0f - 1e-7f;
}

Quat lerpRotation(const Quat& a, const Quat& b, float t) {
    return Quat::slerp(a, b, t);
}

// The body a component belongs to: the nearest attached Rigidbody on its
// object or above.
Rigidbody* nearestBody(const GameObject& start) {
    for (const GameObject* o = &start; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(c.get());
            // A disabled body is passed over and the search goes on upward, so its colliders go to
            // the next active body above, or to none.
            if (rb && rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

void deliverTrigger(const Ref<GameObject>& to, const Ref<GameObject>& other, int how) {
    GameObject* target = to.get();
    GameObject* with = other.get();
    if (!target || !with) return;
    // Handlers may add or destroy components, which would change the vector being walked, so the
    // list is first copied into Refs. Each component and the other object are tested again before
    // every call.
    std::vector<Ref<Component>> components;
    for (const auto& c : target->components()) components.emplace_back(*c);
    for (auto& c : components) {
        if (!c || !other) continue;
        if (how == 0)
            Lifecycle::triggerEnter(*c, *other);
        else if (how == 1)
            Lifecycle::triggerStay(*c, *other);
        else
            Lifecycle::triggerExit(*c, *other);
    }
}

void deliverCollision(const Ref<GameObject>& to, const Collision& hit) {
    GameObject* target = to.get();
    if (!target) return;
    // Copied for the same reason as in deliverTrigger: a handler may change the object's
    // components during the loop.
    std::vector<Ref<Component>> components;
    for (const auto& c : target->components()) components.emplace_back(*c);
    for (auto& c : components)
        if (c) Lifecycle::collisionEnter(*c, hit);
}

}  // namespace

// `world` is set only while the body is added, so a state that was never built has nothing to
// remove. The owner's back pointer is cleared only if it still points to this state.
PhysicsBodyState::~PhysicsBodyState() {
    if (world && body) world->removeRigidBody(body.get());
    if (owner && owner->state_ == this) owner->state_ = nullptr;
}

// Bullet places a body by its centre of mass, the game by the object's origin. An unrotated object
// at (0, 2, 0) with a com of (0, -0.5, 0) gets its Bullet origin at (0, 1.5, 0). writeBack() takes
// the same offset off again.
btTransform PhysicsBodyState::bodyTransformFor(const Vec3& position, const Quat& rotation) const {
    return btTransform(toBt(rotation), toBt(position + rotation * com));
}

PhysicsColliderState::~PhysicsColliderState() {
    if (world && object) world->removeCollisionObject(object.get());
}

struct PhysicsWorld::Impl {
    Impl() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        // Bullet would refresh the bounds of every object each step, and move each
        // still one in its broadphase tree as it does: only what is awake is refreshed,
        // and a collider standing alone has its bounds set whenever game code moves it.
        world.setForceUpdateAllAabbs(false);
    }
    ~Impl() {
        // Every Bullet object leaves the world before the world goes.
        bodies.clear();
        colliders.clear();
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Built from pointers to the four members above, so it must stay declared after them: members
    // are constructed in this order and destroyed in reverse.
    btDiscreteDynamicsWorld world;

    std::vector<Ref<Rigidbody>> attachedBodies;  // in the order they joined
    std::vector<Ref<Collider>> attachedColliders;
    std::vector<Ref<WheelCollider>> attachedWheels;
    // By serial: the order of creation, which keeps every pass deterministic.
    std::map<int, std::unique_ptr<PhysicsBodyState>> bodies;
    std::map<int, std::unique_ptr<PhysicsColliderState>> colliders;  // standing alone
    // Served by the next refreshAssignments(). As a set it holds a body once, however often a
    // rebuild was asked for.
    std::set<int> rebuildRequests;
    // Raised by each attach and detach. While it is false, refreshAssignments() skips the
    // regrouping and only serves the rebuild requests.
    bool assignmentsDirty = false;
    // Starts at 1 because 0 has a meaning of its own: a component without a serial yet, or a
    // collider with no body above it.
    int nextSerial = 1;

    struct Touch {
        Vec3 point;
        float relativeSpeed = 0;
    };
    using PairKey = std::pair<int, int>;
    std::map<PairKey, Touch> touching;  // as of the last step

    // Bodies and colliders draw their serials from the same counter, so a serial is found in one
    // map at most. Null means that the participant has gone since its serial was noted.
    PhysicsParticipant* participant(int serial) {
        if (auto b = bodies.find(serial); b != bodies.end()) return b->second.get();
        if (auto c = colliders.find(serial); c != colliders.end()) return c->second.get();
        return nullptr;
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(toBt(gravity_));
    // The step length is read from the clock at each call, so the hook keeps no copy that could go
    // stale.
    fixedHook_ = engine_.addFixedStepHook([this] { step(engine_.clock().fixedStep()); });
    renderHook_ = engine_.addRenderHook([this] { interpolatePoses(); });
}

PhysicsWorld::~PhysicsWorld() {
    // Both hooks capture `this`, so they must be gone before the world is.
    engine_.removeHook(fixedHook_);
    engine_.removeHook(renderHook_);
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(toBt(g));
    // Bullet passes a new world gravity on only to bodies that are awake, so this loop reaches the
    // sleeping ones too. Bodies that do not use gravity are left out.
    for (auto& [serial, state] : impl_->bodies)
        if (state->body && state->appliedGravity) state->body->setGravity(toBt(g));
}

int PhysicsWorld::subStepsFor(double seconds) {
    if (seconds <= 0) return 0;
    return std::clamp(static_cast<int>(std::ceil(seconds / kLongestSubStep - 1e-6)), 1, kMaxSubSteps);
}

// Counts the states and not the attached components, so a body that has just joined is missing
// until the next step.
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

// Trigger zones are included, while colliders that are part of a body are not.
int PhysicsWorld::staticColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

void PhysicsWorld::attach(Rigidbody& body) {
    // A serial is given once and kept through later detaching and attaching, so a body that is
    // shown again returns to the same place in the ordered passes.
    if (!body.serial_) body.serial_ = impl_->nextSerial++;
    impl_->attachedBodies.emplace_back(body);
    impl_->assignmentsDirty = true;
}

void PhysicsWorld::detach(Rigidbody& body) {
    std::erase_if(impl_->attachedBodies, [&](const Ref<Rigidbody>& r) { return !r || r.get() == &body; });
    // Destroying the state takes the body out of Bullet at once. Its colliders are regrouped at
    // the next step, under a body further up or standing alone.
    impl_->bodies.erase(body.serial_);
    body.state_ = nullptr;
    impl_->assignmentsDirty = true;
}

void PhysicsWorld::attach(Collider& collider) {
    if (!collider.serial_) collider.serial_ = impl_->nextSerial++;
    impl_->attachedColliders.emplace_back(collider);
    impl_->assignmentsDirty = true;
}

void PhysicsWorld::detach(Collider& collider) {
    std::erase_if(impl_->attachedColliders,
                  [&](const Ref<Collider>& r) { return !r || r.get() == &collider; });
    // Only a collider standing alone has an entry here. One that is part of a body leaves through
    // the dirty flag: refreshAssignments() finds a different list of parts and rebuilds the body.
    impl_->colliders.erase(collider.serial_);
    impl_->assignmentsDirty = true;
}

void PhysicsWorld::attach(WheelCollider& wheel) {
    impl_->attachedWheels.emplace_back(wheel);
    impl_->assignmentsDirty = true;
}

void PhysicsWorld::detach(WheelCollider& wheel) {
    std::erase_if(impl_->attachedWheels,
                  [&](const Ref<WheelCollider>& r) { return !r || r.get() == &wheel; });
    // writeBack() visits only the wheels of a body, so a contact left standing here would stay
    // visible to game code.
    wheel.simulated_ = false;
    wheel.grounded_ = false;
    impl_->assignmentsDirty = true;
}

void PhysicsWorld::rebuild(Rigidbody& body) {
    // A body that never joined has serial 0 and needs no request, as its first attach leads to a
    // build. Nothing is built here: the request waits for the next step.
    if (body.serial_) impl_->rebuildRequests.insert(body.serial_);
}

// ---- building ---------------------------------------------------------------

void PhysicsWorld::buildBody(PhysicsBodyState& s) {
    btDiscreteDynamicsWorld& world = impl_->world;
    const Vec3 gravity = gravity_;
    Rigidbody& rb = *s.owner;
    GameObject& object = rb.object();
    // The order of taking down matters. The body leaves the world first; then go the vehicle and
    // raycaster, which refer to the body, then the body, which points to the compound, and last
    // the child shapes the compound points to.
    if (s.world) {
        if (s.body) s.world->removeRigidBody(s.body.get());
        s.world = nullptr;
    }
    s.vehicle.reset();
    s.raycaster.reset();
    s.body.reset();
    s.compound.reset();
    s.childShapes.clear();

    const Vec3 position = object.transform().position();
    const Quat rotation = object.transform().rotation();
    const Quat inverse = rotation.inverse();
    const Vec3 scale = object.transform().lossyScale();
    s.kinematic = rb.isKinematic;

    struct Part {
        btTransform local;
    };
    std::vector<Part> parts;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    for (auto& ref : s.colliders) {
        Collider* c = ref.get();
        if (!c) continue;
        ColliderGeometry g = c->geometry();
        Transform& t = c->object().transform();
        std::string problem;
        // Asking for a movable shape turns a mesh collider into its convex hull. The problem and
        // the shape are tested separately, because a shape may come with a warning.
        BuiltShape built = buildShape(g, t.lossyScale(), true, problem);
        if (!problem.empty())
            Log::warning("Collider " + std::string(c->typeName()) + " on \"" + c->object().path() +
                         "\": " + problem);
        if (!built.shape) continue;
        // Brings the collider's centre into the body's frame. For an unrotated body at (10, 0, 0),
        // a centre at (10, 1, 2) in the world becomes (0, 1, 2). The scale is already in the world
        // positions and in the shape.
        Vec3 centre = inverse * (t.transformPoint(g.center) - position);
        Quat turn = (inverse * t.rotation()).normalized();
        parts.push_back({btTransform(toBt(turn), toBt(centre))});
        shapes.push_back(std::move(built.shape));
    }

    const Vec3 local = rb.centerOfMass();
    // The Bullet body has no scale of its own, so the offset is scaled here: 0.5 on an object
    // scaled by 2 becomes 1.
    s.com = {local.x * scale.x, local.y * scale.y, local.z * scale.z};

    s.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i) {
        btTransform local = parts[i].local;
        // The compound's origin is the centre of mass, so each part shifts the opposite way: a
        // collider at height 1 with the centre of mass at -0.5 sits at 1.5.
        local.setOrigin(local.getOrigin() - toBt(s.com));
        s.compound->addChildShape(local, shapes[i].get());
    }
    // The compound keeps plain pointers to its parts, so the state has to own them for as long as
    // the compound lives.
    s.childShapes = std::move(shapes);

    // A body whose mass is zero or less cannot be pushed, so it gets the flags and the collision
    // group of a kinematic one below.
    const bool dynamic = !s.kinematic && rb.mass > 0;
    const float mass = dynamic ? rb.mass : 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (!parts.empty()) {
            s.compound->calculateLocalInertia(mass, inertia);
        } else {
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a body with no colliders: a small ball's
        }
    }
    // No motion state is given: poses go in and out through the body's world transform, in
    // applyGameChanges(), step() and writeBack().
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.compound.get(), inertia);
    info.m_startWorldTransform = s.bodyTransformFor(position, rotation);
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    info.m_linearDamping = 0;  // drag is applied by the world, with the game-engine meaning
    info.m_angularDamping = 0;
    s.body = std::make_unique<btRigidBody>(info);
    // The pointer passes through void*, and step() casts it back to PhysicsParticipant*, so it
    // must be stored as exactly that type. The state is held by a unique_ptr, so its address stays
    // the same while the map changes.
    s.body->setUserPointer(static_cast<PhysicsParticipant*>(&s));
    s.appliedMass = rb.mass;

    int group = physics_groups::kDynamic, mask = physics_groups::kDynamicMask;
    if (!dynamic) {
        s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        s.body->setActivationState(DISABLE_DEACTIVATION);
        group = physics_groups::kKinematic;
        mask = physics_groups::kKinematicMask;
    }
    if (parts.empty()) mask = 0;  // nothing to touch with
    s.appliedGravity = rb.useGravity;
    // Has to come before addRigidBody(), which otherwise hands the body the world's gravity.
    if (!rb.useGravity) s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    s.appliedFreezeRotation = rb.freezeRotation;
    if (rb.freezeRotation) s.body->setAngularFactor(0);
    world.addRigidBody(s.body.get(), group, mask);
    s.body->setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
    // Cleared so that applyGameChanges() measures the sweep radius again when detection is on,
    // since the compound is new.
    s.appliedCcd = false;
    if (dynamic) {
        // The component keeps the velocities from the last step, so a body rebuilt while moving
        // carries on at the same speed.
        s.body->setLinearVelocity(toBt(rb.velocity_));
        s.body->setAngularVelocity(toBt(rb.angularVelocity_));
    }
    s.world = &world;

    // Wheels: a raycast vehicle on the body.
    if (!s.wheels.empty()) {
        s.raycaster = std::make_unique<WheelRaycaster>(world, *s.body);
        btRaycastVehicle::btVehicleTuning tuning;
        s.vehicle = std::make_unique<VehicleAction>(tuning, *s.body, *s.raycaster, toBt(gravity));
        // The indices of the right, up and forward axes: x, y and z.
        s.vehicle->setCoordinateSystem(0, 1, 2);
        for (auto& ref : s.wheels) {
            WheelCollider& w = *ref;
            // Wheels are mounted relative to the centre of mass, like the parts of the compound.
            // Whether the mount lies ahead of it or behind also decides the front wheel flag
            // passed below.
            Vec3 top = inverse * (w.object().transform().position() - position) - s.com;
            float travel = std::max(0.001f, w.suspensionDistance);
            // The axle points left so that a positive drive force pushes forward (+z).
            s.vehicle->addWheel(toBt(top), btVector3(0, -1, 0), btVector3(-1, 0, 0), travel, w.radius, tuning,
                                top.z > 0);
            // Each wheel has its entry at the same index as in `wheels`. applyGameChanges() fills
            // it in before the vehicle first runs.
            s.vehicle->setups.push_back({});
            w.simulated_ = true;
        }
        // Not one of Bullet's actions: the world runs the wheels before each
        // sub-step so that their forces and gravity meet in one integration,
        // and a bus at rest reads a velocity of zero.
        s.body->setActivationState(DISABLE_DEACTIVATION);
    }

    // All stored poses start at the present one, so the next step sees no move by game code, the
    // blend has no old place to start from, and a kinematic body begins with no velocity.
    s.writtenPosition = s.previousPosition = s.currentPosition = s.kinematicFrom = s.kinematicTo = position;
    s.writtenRotation = s.previousRotation = s.currentRotation = s.kinematicFromRotation =
        s.kinematicToRotation = rotation;
    rb.state_ = &s;
}

void PhysicsWorld::buildStandalone(PhysicsColliderState& s) {
    btDiscreteDynamicsWorld& world = impl_->world;
    Collider& c = *s.owner;
    // Also runs for a collider that already has its Bullet objects, so those go first: the
    // collision object before its shape, and the shape before the mesh it reads.
    if (s.world && s.object) world.removeCollisionObject(s.object.get());
    s.world = nullptr;
    s.object.reset();
    s.shape.reset();
    s.mesh.reset();

    Transform& t = c.object().transform();
    ColliderGeometry g = c.geometry();
    std::string problem;
    BuiltShape built = buildShape(g, t.lossyScale(), false, problem);
    if (!problem.empty())
        Log::warning("Collider " + std::string(c.typeName()) + " on \"" + c.object().path() +
                     "\": " + problem);
    s.syncedPosition = t.position();
    s.syncedRotation = t.rotation();
    s.syncedScale = t.lossyScale();
    if (!built.shape) return;
    s.shape = std::move(built.shape);
    s.mesh = std::move(built.mesh);
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    // The centre goes through the whole transform, scale included, while the object itself takes
    // only position and rotation, as the scale is already in the shape.
    Vec3 centre = t.transformPoint(g.center);
    s.object->setWorldTransform(btTransform(toBt(s.syncedRotation), toBt(centre)));
    s.object->setUserPointer(static_cast<PhysicsParticipant*>(&s));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still records the contacts of such an object, which step() needs for trigger events,
    // but they push nothing.
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    // Asleep, its bounds are left as they are each step (they change only when it is
    // moved, below); bodies awake still meet it. A zone stays awake: it reports what
    // rests in it even when that falls asleep.
    if (!s.trigger) s.object->setActivationState(ISLAND_SLEEPING);
    s.object->setFriction(0.6f);
    world.addCollisionObject(s.object.get(), s.trigger ? physics_groups::kTrigger : physics_groups::kStatic,
                             s.trigger ? physics_groups::kTriggerMask : physics_groups::kStaticMask);
    s.world = &world;
}

// ---- one step ---------------------------------------------------------------

namespace {

// Leaves out the swept body itself, which the ball would meet right at its start, and objects
// without contact response such as trigger zones, which must not hold a body back.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : ClosestConvexResultCallback(from, to), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &self || !object->hasContactResponse()) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject& self;
};

}  // namespace

// A body that moved further in one sub-step than its own size is put back
// where its path first met something solid; the next sub-step's contacts
// then stop it there instead of letting it pass through.
void PhysicsWorld::sweepBack(PhysicsBodyState& s, const btVector3& from) {
    btRigidBody& body = *s.body;
    btVector3 to = body.getCenterOfMassPosition();
    // With a sweepRadius of 0.5, a body that moved 0.3 in the sub-step is left alone, and one that
    // moved 0.6 is swept.
    if ((to - from).length() < s.sweepRadius) return;
    btSphereShape ball(s.sweepRadius);
    SweepCallback callback(from, to, body);
    callback.m_collisionFilterGroup = physics_groups::kDynamic;
    callback.m_collisionFilterMask =
        physics_groups::kStatic | physics_groups::kDynamic | physics_groups::kKinematic;
    btTransform start(body.getWorldTransform().getRotation(), from);
    btTransform end(body.getWorldTransform().getRotation(), to);
    impl_->world.convexSweepTest(&ball, start, end, callback);
    if (!callback.hasHit()) return;
    btTransform placed = body.getWorldTransform();
    // A hit at fraction 0.5 of a 0.6 move puts the body 0.3 along its path. Its velocity is left
    // alone, so it is still moving at the obstacle when the next sub-step begins.
    placed.setOrigin(from.lerp(to, callback.m_closestHitFraction));
    body.setWorldTransform(placed);
    body.setInterpolationWorldTransform(placed);
    impl_->world.updateSingleAabb(&body);
}

// Who belongs to which body, after objects came, went, were shown or hidden.
void PhysicsWorld::refreshAssignments() {
    Impl& m = *impl_;
    if (m.assignmentsDirty) {
        m.assignmentsDirty = false;
        // Refs to destroyed components are dropped first, because the loops below use the
        // remaining ones without testing them.
        std::erase_if(m.attachedBodies, [](const Ref<Rigidbody>& r) { return !r; });
        std::erase_if(m.attachedColliders, [](const Ref<Collider>& r) { return !r; });
        std::erase_if(m.attachedWheels, [](const Ref<WheelCollider>& r) { return !r; });
        std::map<int, std::vector<Ref<Collider>>> partsOf;
        std::map<int, std::vector<Ref<WheelCollider>>> wheelsOf;
        std::map<int, int> standaloneParent;  // collider serial → serial of the body above it, if any
        std::set<int> standalone;
        for (auto& ref : m.attachedColliders) {
            Rigidbody* rb = nearestBody(ref->object());
            // A trigger stands alone even below a body. The serial of that body is noted, so that
            // step() can pass over touches between the two.
            if (ref->isTrigger || !rb) {
                standalone.insert(ref->serial_);
                standaloneParent[ref->serial_] = rb ? rb->serial_ : 0;
            } else {
                partsOf[rb->serial_].push_back(ref);
            }
        }
        for (auto& ref : m.attachedWheels) {
            if (Rigidbody* rb = nearestBody(ref->object())) wheelsOf[rb->serial_].push_back(ref);
        }
        // Bodies: new ones, and those whose parts changed, are (re)built.
        std::set<int> liveBodies;
        for (auto& ref : m.attachedBodies) {
            int serial = ref->serial_;
            liveBodies.insert(serial);
            // Indexing the map adds an empty entry for an unknown serial, which is how a new body
            // is told from one that already has a state.
            auto& state = m.bodies[serial];
            bool fresh = !state;
            if (fresh) {
                state = std::make_unique<PhysicsBodyState>();
                state->serial = serial;
                state->owner = ref;
            }
            // A body whose colliders and wheels are the same as before keeps its Bullet objects. A
            // changed list counts as a rebuild request.
            if (fresh || state->colliders != partsOf[serial] || state->wheels != wheelsOf[serial]) {
                state->colliders = partsOf[serial];
                state->wheels = wheelsOf[serial];
                m.rebuildRequests.insert(serial);
            }
        }
        std::erase_if(m.bodies, [&](const auto& kv) { return !liveBodies.count(kv.first); });
        // Colliders standing alone.
        std::erase_if(m.colliders, [&](const auto& kv) { return !standalone.count(kv.first); });
        for (auto& ref : m.attachedColliders) {
            int serial = ref->serial_;
            if (!standalone.count(serial)) continue;
            auto& state = m.colliders[serial];
            // A collider that already stands alone is not built again. Only the serial of the body
            // above it is refreshed, as that body may have come or gone.
            if (!state) {
                state = std::make_unique<PhysicsColliderState>();
                state->serial = serial;
                state->owner = ref;
                state->trigger = ref->isTrigger;
                buildStandalone(*state);
            }
            state->parentBodySerial = standaloneParent[serial];
        }
        for (auto& ref : m.attachedWheels)
            if (!nearestBody(ref->object())) ref->simulated_ = false;
    }
    // Runs after the regrouping, so a body that was both requested and changed is built once, with
    // its new parts. A request whose body has gone is dropped.
    for (int serial : m.rebuildRequests) {
        auto it = m.bodies.find(serial);
        if (it != m.bodies.end() && it->second->owner) buildBody(*it->second);
    }
    m.rebuildRequests.clear();
}

// Game code's changes: poses it set, settings it changed, the wheels' inputs.
void PhysicsWorld::applyGameChanges(double h) {
    Impl& m = *impl_;
    for (auto& [serial, sp] : m.bodies) {
        PhysicsBodyState& s = *sp;
        Rigidbody* rb = s.owner.get();
        if (!rb || !s.body) continue;
        // Becoming kinematic or dynamic, or a mass crossing zero, changes the flags and the
        // collision group given when the body was added, so it is built anew. The settings below
        // can change in place.
        if (rb->isKinematic != s.kinematic || (rb->mass > 0) != (s.appliedMass > 0)) {
            buildBody(s);
        }
        btRigidBody& body = *s.body;
        if (!s.kinematic && rb->mass != s.appliedMass && rb->mass > 0) {
            // Inertia grows with mass, so both are set together, by the same rule as in
            // buildBody().
            btVector3 inertia(0, 0, 0);
            if (s.compound->getNumChildShapes() > 0)
                s.compound->calculateLocalInertia(rb->mass, inertia);
            else
                inertia = btVector3(1, 1, 1) * (0.1f * rb->mass);
            body.setMassProps(rb->mass, inertia);
            body.updateInertiaTensor();
            s.appliedMass = rb->mass;
        }
        if (rb->useGravity != s.appliedGravity) {
            s.appliedGravity = rb->useGravity;
            int flags = body.getFlags();
            body.setFlags(rb->useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY)
                                         : (flags | BT_DISABLE_WORLD_GRAVITY));
            body.setGravity(rb->useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
        }
        if (rb->freezeRotation != s.appliedFreezeRotation) {
            s.appliedFreezeRotation = rb->freezeRotation;
            body.setAngularFactor(rb->freezeRotation ? 0 : 1);
            // The angular factor only holds back later changes, so a spin the body already has
            // must be cleared here.
            if (rb->freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
        }
        if (rb->continuousCollisionDetection != s.appliedCcd) {
            s.appliedCcd = rb->continuousCollisionDetection;
            // Bullet sweeps only convex bodies, and ours are compounds: the
            // world sweeps a ball of the body's smallest half-size itself.
            btVector3 lo, hi;
            s.compound->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 half = (hi - lo) * 0.5f;
            // Half-sizes of 1, 0.5 and 0.25 give a radius of 0.2.
            s.sweepRadius = std::max<btScalar>(0.01f, std::min({half.x(), half.y(), half.z()}) * 0.8f);
        }
        Transform& t = rb->object().transform();
        Vec3 position = t.position();
        Quat rotation = t.rotation();
        if (s.kinematic) {
            // The last target becomes the new start, so the body travels from where the previous
            // step left it to the object's present pose. step() spreads that move over the
            // sub-steps.
            s.kinematicFrom = s.kinematicTo;
            s.kinematicFromRotation = s.kinematicToRotation;
            s.kinematicTo = position;
            s.kinematicToRotation = rotation;
        } else if (!samePose(position, rotation, s.writtenPosition, s.writtenRotation)) {
            // The pose is not the one physics last wrote, so game code has moved the object. The
            // body is put there and woken, as a sleeping one would not react to its new
            // surroundings; its velocity is kept.
            btTransform placed = s.bodyTransformFor(position, rotation);
            body.setWorldTransform(placed);
            body.setInterpolationWorldTransform(placed);
            m.world.updateSingleAabb(&body);
            body.activate(true);
            if (s.vehicle) s.vehicle->resetSuspension();
            // Both ends of the blend are moved, or interpolatePoses() would draw the object
            // sliding from its old place to the new one.
            s.writtenPosition = s.previousPosition = s.currentPosition = position;
            s.writtenRotation = s.previousRotation = s.currentRotation = rotation;
        }
        if (s.vehicle) {
            const float bodyMass = rb->mass > 0 ? rb->mass : 1;
            for (size_t i = 0; i < s.wheels.size(); ++i) {
                WheelCollider* w = s.wheels[i].get();
                if (!w) continue;
                btWheelInfo& info = s.vehicle->getWheelInfo(static_cast<int>(i));
                WheelSetup& setup = s.vehicle->setups[i];
                // The lower limit keeps the divisions by the radius below from dividing by zero.
                const float radius = std::max(0.01f, w->radius);
                // Never zero, because writeBack() divides by it to find the compression.
                setup.travel = std::max(0.001f, w->suspensionDistance);
                setup.spring = std::max(0.0f, w->spring);
                setup.damper = std::max(0.0f, w->damper);
                setup.target = std::clamp(w->targetPosition, 0.0f, 1.0f);
                setup.dampingRate = std::max(0.0f, w->wheelDampingRate);
                info.m_suspensionRestLength1 = setup.travel;
                info.m_maxSuspensionTravelCm = setup.travel * 100;
                info.m_wheelsRadius = radius;
                info.m_frictionSlip = std::max(0.0f, w->grip);
                // Bullet clamps each wheel's suspension force, by default at a
                // small car's 6000 N; a ten-tonne bus needs several times its
                // share of the weight to land from a bump.
                const float share = bodyMass * gravity_.length() / static_cast<float>(s.wheels.size());
                // For a body of 10000 kg on four wheels and a gravity of 9.81, the share is 24525
                // N and the limit 98100 N, plus the force of the spring over its full travel.
                info.m_maxSuspensionForce = 4 * share + setup.spring * setup.travel;
                // Torque divided by radius is the force at the contact: 1000 on a wheel of radius
                // 0.5 pushes with 2000.
                info.m_engineForce = w->motorTorque / radius;
                // Bullet takes the brake as an impulse, so the force is multiplied by the
                // sub-step: a torque of 1000, a radius of 0.5 and a sub-step of 0.01 give 20. The
                // sign of the torque makes no difference.
                info.m_brake = std::fabs(w->brakeTorque) / radius * static_cast<float>(h);
                info.m_steering = w->steerAngle * kDegToRad;
                // Sideways forces act `forceAppPointDistance` above the contact:
                // Bullet expresses that as a fraction of the contact's depth below
                // the centre of mass.
                float contactBelow =
                    -(info.m_chassisConnectionPointCS.y() - setup.travel * (1 - setup.target) - radius);
                // A mount at -0.2, a travel of 0.3, a target of 0.5 and a radius of 0.5 put the
                // contact 0.85 below the centre of mass. A forceAppPointDistance of 0.17 then
                // gives 0.8. A contact level with the centre or above it has no such fraction and
                // gets 1.
                info.m_rollInfluence =
                    contactBelow > 1e-3f ? std::clamp(1 - w->forceAppPointDistance / contactBelow, 0.0f, 1.0f)
                                         : 1;
            }
        }
    }
    for (auto& [serial, sp] : m.colliders) {
        PhysicsColliderState& s = *sp;
        Collider* c = s.owner.get();
        if (!c || !s.object) continue;
        Transform& t = c->object().transform();
        Vec3 position = t.position();
        Quat rotation = t.rotation();
        if (samePose(position, rotation, s.syncedPosition, s.syncedRotation)) continue;
        if (!(t.lossyScale() == s.syncedScale)) {
            buildStandalone(s);
            continue;
        }
        s.syncedPosition = position;
        s.syncedRotation = rotation;
        s.object->setWorldTransform(
            btTransform(toBt(rotation), toBt(t.transformPoint(c->geometry().center))));
        m.world.updateSingleAabb(s.object.get());
    }
}

void PhysicsWorld::step(double seconds) {
    Impl& m = *impl_;
    ++steps_;
    const int subSteps = subStepsFor(seconds);
    if (subSteps == 0) return;
    const double h = seconds / subSteps;
    // Comes first, because applyGameChanges() works on the Bullet objects that are built here.
    refreshAssignments();
    applyGameChanges(h);

    // The sub-steps, gathering who touched whom.
    std::map<Impl::PairKey, Impl::Touch> now;
    for (int i = 0; i < subSteps; ++i) {
        // Ends at exactly 1, so a kinematic body reaches its target in the last sub-step: four
        // sub-steps give 0.25, 0.5, 0.75 and 1.
        const float fraction = static_cast<float>(i + 1) / static_cast<float>(subSteps);
        for (auto& [serial, sp] : m.bodies) {
            PhysicsBodyState& s = *sp;
            Rigidbody* rb = s.owner.get();
            if (!rb || !s.body) continue;
            btRigidBody& body = *s.body;
            if (s.kinematic) {
                Vec3 p = Vec3::lerp(s.kinematicFrom, s.kinematicTo, fraction);
                Quat q = lerpRotation(s.kinematicFromRotation, s.kinematicToRotation, fraction);
                body.setWorldTransform(s.bodyTransformFor(p, q));
                // The mean velocity over the whole step, the same in each sub-step: a move of 0.2
                // in 0.02 seconds counts as 10 when impact speeds are worked out.
                s.preStepVelocity = (s.kinematicTo - s.kinematicFrom) / static_cast<float>(seconds);
                continue;
            }
            // A drag of 0.5 with a sub-step of 0.01 keeps 0.995 of the velocity. The lower limit
            // of 0 makes a very large drag stop the body instead of turning it round.
            float keep = std::max(0.0f, 1 - rb->drag * static_cast<float>(h));
            float keepTurning = std::max(0.0f, 1 - rb->angularDrag * static_cast<float>(h));
            if (keep < 1) body.setLinearVelocity(body.getLinearVelocity() * keep);
            if (keepTurning < 1) body.setAngularVelocity(body.getAngularVelocity() * keepTurning);
            // Bullet clears the forces after each stepSimulation(), so they are applied again in
            // every sub-step. The component holds them until writeBack().
            if (!(rb->force_ == Vec3{}) || !(rb->torque_ == Vec3{})) {
                body.activate(true);
                body.applyCentralForce(toBt(rb->force_));
                body.applyTorque(toBt(rb->torque_));
            }
            // Saved before the wheels and the solver act, because after a collision the velocity
            // no longer shows how hard the body hit.
            s.preStepVelocity = fromBt(body.getLinearVelocity());
            if (s.vehicle) s.vehicle->updateVehicle(static_cast<btScalar>(h));
        }
        // The start positions must be noted before the simulation moves anything, as sweepBack()
        // measures the move from them. Kinematic bodies follow their given path and are not swept.
        std::vector<std::pair<PhysicsBodyState*, btVector3>> swept;
        for (auto& [serial, sp] : m.bodies)
            if (sp->appliedCcd && sp->body && !sp->kinematic)
                swept.emplace_back(sp.get(), sp->body->getCenterOfMassPosition());
        // With a maximum of 0, Bullet takes one step of exactly h instead of dividing the time or
        // saving up a remainder of its own.
        m.world.stepSimulation(static_cast<btScalar>(h), 0, static_cast<btScalar>(h));
        for (auto& [state, from] : swept) sweepBack(*state, from);

        const int manifolds = m.dispatcher.getNumManifolds();
        for (int k = 0; k < manifolds; ++k) {
            btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(k);
            // Bullet may keep a manifold for two objects whose bounds overlap while their shapes
            // do not touch.
            if (manifold->getNumContacts() == 0) continue;
            auto* a = static_cast<PhysicsParticipant*>(manifold->getBody0()->getUserPointer());
            auto* b = static_cast<PhysicsParticipant*>(manifold->getBody1()->getUserPointer());
            if (!a || !b) continue;
            if ((a->trigger && a->parentBodySerial == b->serial) ||
                (b->trigger && b->parentBodySerial == a->serial))
                continue;
            // The lower serial comes first, so a pair has a single key whichever way round Bullet
            // lists it.
            Impl::PairKey key = std::minmax(a->serial, b->serial);
            // The first sub-step in which a pair touches decides its point and speed. Later ones
            // would show bodies already slowed by the impact.
            if (now.count(key)) continue;
            const btManifoldPoint& point = manifold->getContactPoint(0);
            now[key] = {fromBt(point.getPositionWorldOnB()),
                        (a->preStepVelocity - b->preStepVelocity).length()};
        }
    }

    writeBack(seconds, h);

    // Events, once the world is consistent: game code may hide, destroy or move anything.
    struct Pending {
        int kind;  // 0 enter, 1 stay, 2 exit, 3 collision
        bool trigger;
        // Refs and not pointers, because the handler of an earlier event may destroy either
        // object.
        Ref<GameObject> a, b;
        Impl::Touch touch;
    };
    std::vector<Pending> events;
    for (const auto& [key, touch] : now) {
        PhysicsParticipant* a = m.participant(key.first);
        PhysicsParticipant* b = m.participant(key.second);
        if (!a || !b) continue;
        bool trigger = a->trigger || b->trigger;
        bool fresh = !m.touching.count(key);
        // A solid contact is reported once, when it begins. A zone reports an enter and then a
        // stay in each later step that finds the pair still touching.
        if (!trigger && !fresh) continue;
        events.push_back({trigger ? (fresh ? 0 : 1) : 3, trigger, Ref<GameObject>(a->identity()),
                          Ref<GameObject>(b->identity()), touch});
    }
    for (const auto& [key, touch] : m.touching) {
        // What remains are the pairs that touched in the last step and no longer do. Only those
        // with a trigger lead to an exit event.
        if (now.count(key)) continue;
        PhysicsParticipant* a = m.participant(key.first);
        PhysicsParticipant* b = m.participant(key.second);
        // A zone hidden or destroyed while touched says nothing, as in the usual engines.
        if (!a || !b || !(a->trigger || b->trigger)) continue;
        events.push_back({2, true, Ref<GameObject>(a->identity()), Ref<GameObject>(b->identity()), touch});
    }
    // Replaced before any handler runs. The events hold their own Refs and copies, so handlers may
    // attach or detach components without disturbing the loop below.
    m.touching = std::move(now);
    for (const auto& e : events) {
        if (!e.a || !e.b) continue;
        if (e.trigger) {
            deliverTrigger(e.a, e.b, e.kind);
            deliverTrigger(e.b, e.a, e.kind);
        } else {
            // Both records are made while both objects still exist, since a handler called for the
            // first may destroy either.
            Collision towardsA{e.b, e.b->tag(), e.touch.relativeSpeed, e.touch.point};
            Collision towardsB{e.a, e.a->tag(), e.touch.relativeSpeed, e.touch.point};
            deliverCollision(e.a, towardsA);
            if (e.b) deliverCollision(e.b, towardsB);
        }
    }
}

// Poses and velocities back to the objects; wheel states to the wheels.
void PhysicsWorld::writeBack(double seconds, double h) {
    Impl& m = *impl_;
    for (auto& [serial, sp] : m.bodies) {
        PhysicsBodyState& s = *sp;
        Rigidbody* rb = s.owner.get();
        if (!rb || !s.body) continue;
        btRigidBody& body = *s.body;
        if (s.kinematic) {
            // Game code moves a kinematic body by its pose, so its velocity is worked out from the
            // distance covered in the step.
            rb->velocity_ = (s.kinematicTo - s.kinematicFrom) / static_cast<float>(seconds);
            rb->angularVelocity_ = {};
            s.previousPosition = s.currentPosition = s.writtenPosition = s.kinematicTo;
            s.previousRotation = s.currentRotation = s.writtenRotation = s.kinematicToRotation;
        } else {
            const btTransform& frame = body.getWorldTransform();
            Quat rotation = fromBt(frame.getRotation());
            // The reverse of bodyTransformFor(): a Bullet origin at (0, 1.5, 0) with a com of (0,
            // -0.5, 0) puts the unrotated object back at (0, 2, 0).
            Vec3 position = fromBt(frame.getOrigin()) - rotation * s.com;
            Transform& t = rb->object().transform();
            t.setPosition(position);
            t.setRotation(rotation);
            // Read back instead of copied, so that samePose() later compares with what the
            // transform itself returns, rounding included.
            s.writtenPosition = t.position();
            s.writtenRotation = t.rotation();
            // The old current pose becomes the previous one before it is overwritten, which gives
            // interpolatePoses() the last two steps to blend.
            s.previousPosition = s.currentPosition;
            s.previousRotation = s.currentRotation;
            s.currentPosition = s.writtenPosition;
            s.currentRotation = s.writtenRotation;
            rb->velocity_ = fromBt(body.getLinearVelocity());
            rb->angularVelocity_ = fromBt(body.getAngularVelocity());
        }
        // Forces and torques last for one fixed step: all its sub-steps have used them, and game
        // code must add them again for the next. On a kinematic body they are dropped unused.
        rb->force_ = {};
        rb->torque_ = {};
        if (!s.vehicle) continue;
        for (size_t i = 0; i < s.wheels.size(); ++i) {
            WheelCollider* w = s.wheels[i].get();
            if (!w) continue;
            const btWheelInfo& info = s.vehicle->getWheelInfo(static_cast<int>(i));
            const WheelSetup& setup = s.vehicle->setups[i];
            const auto& ray = info.m_raycastInfo;
            w->grounded_ = ray.m_isInContact;
            // 0 is a fully extended suspension and 1 a fully compressed one: a length of 0.1 with
            // a travel of 0.4 gives 0.75. A wheel in the air reads 0.
            w->compression_ =
                ray.m_isInContact ? std::clamp(1 - ray.m_suspensionLength / setup.travel, 0.0f, 1.0f) : 0;
            w->hit_ = {};
            if (ray.m_isInContact) {
                // Ground objects are listed by wheel index. The list may be shorter than the
                // wheels, and then the hit has a point and a normal but no object.
                const btCollisionObject* ground =
                    i < s.vehicle->groundObjects.size() ? s.vehicle->groundObjects[i] : nullptr;
                auto* on = ground ? static_cast<PhysicsParticipant*>(ground->getUserPointer()) : nullptr;
                w->hit_ = {Ref<GameObject>(on ? on->identity() : nullptr), fromBt(ray.m_contactPointWS),
                           fromBt(ray.m_contactNormalWS)};
            }
            // The wheel's centre lies below its mount, along the suspension, by the suspension's
            // present length.
            w->centre_ = fromBt(ray.m_hardPointWS + ray.m_wheelDirectionWS * ray.m_suspensionLength);
            w->spin_ = info.m_rotation;
            // Turns radians per sub-step into turns per minute: 0.1 radians in 0.01 seconds is 10
            // radians a second, or about 95.5 turns a minute.
            w->rpm_ = static_cast<float>(info.m_deltaRotation / h / (2 * 3.14159265) * 60);
        }
    }
}

void PhysicsWorld::interpolatePoses() {
    const FrameClock& clock = engine_.clock();
    const double stepLength = clock.fixedStep();
    if (stepLength <= 0) return;
    // How far the frame lies past the last fixed step: with a step of 0.02, a time of 1.03 and a
    // fixed time of 1.02 give 0.5. The objects are therefore drawn up to one step behind the
    // simulation.
    float alpha = static_cast<float>(std::clamp((clock.time() - clock.fixedTime()) / stepLength, 0.0, 1.0));
    for (auto& [serial, sp] : impl_->bodies) {
        PhysicsBodyState& s = *sp;
        Rigidbody* rb = s.owner.get();
        // The pose of a kinematic body belongs to game code, so it is not blended.
        if (!rb || !rb->interpolate || s.kinematic || !s.body) continue;
        Transform& t = rb->object().transform();
        // A pose game code set since the last step stays as it is: the next step moves the body there.
        if (!samePose(t.position(), t.rotation(), s.writtenPosition, s.writtenRotation)) continue;
        t.setPosition(Vec3::lerp(s.previousPosition, s.currentPosition, alpha));
        t.setRotation(lerpRotation(s.previousRotation, s.currentRotation, alpha));
        // The blended pose is noted as written by physics, or the next applyGameChanges() would
        // take it for a move by game code and shift the body there. The Bullet body keeps its
        // simulated pose throughout.
        s.writtenPosition = t.position();
        s.writtenRotation = t.rotation();
    }
}

}  // namespace engine
