/*
 * Runs a component's life through a few flags: activated and deactivated follow the object being
 * shown or hidden, setEnabled follows the component's own switch, and both meet in enabledActive_,
 * which keeps onEnable and onDisable paired. Routines and delayed calls are passed to the engine's
 * scheduler with the component as owner. Lifecycle forwards the engine's calls to the protected
 * hooks, filtering the physics ones. Teardown paths use tryCurrent because a component may be
 * handled when no engine exists.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/type_info.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    if (Engine* e = Engine::tryCurrent()) {
        // The scheduler holds work under this owner, so routines and delayed calls must be dropped
        // before the object is gone.
        e->scheduler().stopAll(*this);
        e->scheduler().cancelInvokes(*this);
        if (registered_) e->forgetBehaviour(*this);
    }
}

Ref<GameObject> Component::gameObject() const {
    return Ref<GameObject>(object_);
}

GameObject& Component::object() const {
    return object_ ? *object_ : detachedStandIn<GameObject>();
}

Transform& Component::transform() const {
    return object().transform();
}

std::string_view Component::typeName() const {
    return type_ ? std::string_view(type_->name) : "Component";
}

bool Component::isLive() const {
    // Visibility and the enabled switch play no part here: a hidden or disabled component can
    // still be live.
    return object_ && object_->isLive() && !destroyQueued_;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && object_ && object_->activeInHierarchy() && !destroyQueued_;
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // While hidden or not yet awake only the flag changes; activated reads it later and enables
    // then.
    if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
    if (enabled) {
        enableNow();
    } else if (enabledActive_) {
        enabledActive_ = false;
        onDisable();
    }
}

void Component::activated() {
    if (!awoken_) {
        // Set before the hook runs, so a nested activation from inside awake cannot call awake
        // twice.
        awoken_ = true;
        awake();
        // awake may have hidden the object again
        if (!object_ || !object_->activeInHierarchy()) return;
    }
    // awake may have switched the component off and on again, which already ran enableNow; the
    // enabledActive_ test prevents a second onEnable.
    if (enabled_ && !enabledActive_) enableNow();
}

void Component::enableNow() {
    // Set before onEnable, so a component that disables itself inside that hook still gets its
    // onDisable.
    enabledActive_ = true;
    if (registered_)
        if (Engine* e = Engine::tryCurrent()) e->enterPasses(*this);
    onEnable();
    // onEnable may have queued the component for destruction, hence the isLive test. Once started_
    // is set, later enables never queue start again.
    if (!started_ && isLive()) Engine::current().queueStart(*this);
}

void Component::deactivated() {
    if (enabledActive_) {
        enabledActive_ = false;
        onDisable();
    }
    // Hiding the object stops routines but does not cancel delayed calls. Switching off only the
    // component, through setEnabled, stops neither.
    if (Engine* e = Engine::tryCurrent()) e->scheduler().stopAll(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!isLive()) return {};
    // Hiding is what stops routines, so one started while hidden would have missed that stop; it
    // is refused with an empty handle.
    if (!object_->activeInHierarchy()) {
        Log::error("Cannot start a routine on " + std::string(typeName()) + " of \"" + object_->name() +
                   "\": the object is hidden");
        return {};
    }
    return Engine::current().scheduler().start(std::move(routine), *this);
}

void Component::stopRoutine(RoutineHandle handle) {
    if (Engine* e = Engine::tryCurrent()) e->scheduler().stop(handle);
}

void Component::stopAllRoutines() {
    if (Engine* e = Engine::tryCurrent()) e->scheduler().stopAll(*this);
}

void Component::invoke(std::string_view operation, float seconds) {
    if (!isLive()) return;
    Engine::current().scheduler().invoke(*this, std::string(operation), toTicks(seconds));
}

void Component::invokeRepeating(std::string_view operation, float seconds, float repeatRate) {
    if (!isLive()) return;
    Engine::current().scheduler().invoke(*this, std::string(operation), toTicks(seconds),
                                         toTicks(repeatRate));
}

void Component::cancelInvoke() {
    if (Engine* e = Engine::tryCurrent()) e->scheduler().cancelInvokes(*this);
}

void Component::cancelInvoke(std::string_view operation) {
    // An empty name cancels nothing; cancelling everything takes the overload without arguments.
    if (operation.empty()) return;
    if (Engine* e = Engine::tryCurrent()) e->scheduler().cancelInvokes(*this, operation);
}

bool Component::isInvoking(std::string_view operation) const {
    Engine* e = Engine::tryCurrent();
    return e && e->scheduler().isInvoking(*this, operation);
}

bool Component::callOperation(std::string_view operation, const OpArg& arg) {
    // Operations are found through type_, so a component without type information fails every call
    // with the logged error and false.
    const OperationInfo* op = type_ ? type_->findOperation(operation) : nullptr;
    if (!op) {
        Log::error(std::string(typeName()) + " has no operation \"" + std::string(operation) + "\"");
        return false;
    }
    op->call(*this, arg);
    return true;
}

void Component::destroy() {
    // This only queues. Once destroyQueued_ is set, further calls do nothing, and isLive and
    // isActiveAndEnabled already report false.
    if (destroyQueued_ || !object_) return;
    if (Engine* e = Engine::tryCurrent()) e->queueDestroy(*this);
}

// Trigger and collision events reach a disabled component too, as long as
// its object is shown: level scripts rely on zones firing that way.
bool Lifecycle::receivesPhysicsEvents(const Component& c) {
    return c.awoken_ && c.object_ && c.object_->activeInHierarchy() && !c.destroyQueued_;
}

void Lifecycle::start(Component& c) {
    // Set before the hook, so disabling and enabling again inside start does not queue a second
    // start.
    c.started_ = true;
    c.start();
}
void Lifecycle::fixedUpdate(Component& c) {
    c.fixedUpdate();
}
void Lifecycle::update(Component& c) {
    c.update();
}
void Lifecycle::lateUpdate(Component& c) {
    c.lateUpdate();
}
void Lifecycle::triggerEnter(Component& c, GameObject& other) {
    if (receivesPhysicsEvents(c)) c.triggerEnter(other);
}
void Lifecycle::triggerExit(Component& c, GameObject& other) {
    if (receivesPhysicsEvents(c)) c.triggerExit(other);
}
void Lifecycle::triggerStay(Component& c, GameObject& other) {
    if (receivesPhysicsEvents(c)) c.triggerStay(other);
}
void Lifecycle::collisionEnter(Component& c, const Collision& hit) {
    if (receivesPhysicsEvents(c)) c.collisionEnter(hit);
}
void Lifecycle::applicationPause(Component& c, bool paused) {
    c.applicationPause(paused);
}
void Lifecycle::applicationFocus(Component& c, bool focused) {
    c.applicationFocus(focused);
}
void Lifecycle::applicationQuit(Component& c) {
    c.applicationQuit();
}

}  // namespace engine
