#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/operation.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class TypeInfo;
struct Collision;

// Declares the type name a component is registered and bound under; the
// name is the class's own, used in layout files, scripts and logs.
#define COACHLINE_COMPONENT(TypeName) \
  public:                             \
    static constexpr const char* kTypeName = #TypeName;

// Base of every behaviour attached to a game object. The engine calls the
// hooks in the usual order: awake, enable, start (before the first update),
// fixed update, update, late update, disable, destroy.
class Component : public Object {
  public:
    Component();
    ~Component() override;

    Ref<GameObject> gameObject() const;
    // The owning object; the detached stand-in object when there is none.
    GameObject& object() const;
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Attached to an object of a loaded scene in the running engine.
    bool isLive() const;

    const TypeInfo* type() const { return type_; }
    std::string_view typeName() const;

    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Delayed calls by name, in scaled time.
    void invoke(std::string_view operation, float seconds);
    void invokeRepeating(std::string_view operation, float seconds, float repeatRate);
    void cancelInvoke();
    void cancelInvoke(std::string_view operation);
    bool isInvoking(std::string_view operation = {}) const;

    // Calls one of this component's registered operations.
    bool callOperation(std::string_view operation, const OpArg& arg = {});

    void destroy();  // at the end of the frame

    template <class C>
    Ref<C> getComponent() const;

  protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // Components that leave these alone are taken off the per-frame lists.
    virtual void fixedUpdate() { wantsFixedUpdate_ = false; }
    virtual void update() { wantsUpdate_ = false; }
    virtual void lateUpdate() { wantsLateUpdate_ = false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void triggerEnter(GameObject& other) { (void)other; }
    virtual void triggerExit(GameObject& other) { (void)other; }
    virtual void triggerStay(GameObject& other) { (void)other; }
    virtual void collisionEnter(const Collision& hit) { (void)hit; }
    virtual void applicationPause(bool paused) { (void)paused; }
    virtual void applicationFocus(bool focused) { (void)focused; }
    virtual void applicationQuit() {}

  private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;

    void activated();
    void deactivated();
    void enableNow();

    GameObject* object_ = nullptr;  // the owning object; set while attached
    const TypeInfo* type_ = nullptr;
    size_t behaviourIndex_ = 0;
    uint64_t passOrder_ = 0;  // the order of registration, which the per-frame passes keep
    bool registered_ = false;
    bool inPasses_ = false;  // on the engine's per-frame pass lists (those it wants)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledActive_ = false;  // onEnable ran and onDisable has not yet
    bool destroyQueued_ = false;
    bool wantsUpdate_ = true;
    bool wantsFixedUpdate_ = true;
    bool wantsLateUpdate_ = true;
};

// The engine's way into the protected hooks, for the frame loop and for the
// physics layer that raises trigger and collision events.
class Lifecycle {
  public:
    static void start(Component& c);
    static void fixedUpdate(Component& c);
    static void update(Component& c);
    static void lateUpdate(Component& c);
    static void triggerEnter(Component& c, GameObject& other);
    static void triggerExit(Component& c, GameObject& other);
    static void triggerStay(Component& c, GameObject& other);
    static void collisionEnter(Component& c, const Collision& hit);
    static void applicationPause(Component& c, bool paused);
    static void applicationFocus(Component& c, bool focused);
    static void applicationQuit(Component& c);
    static bool wantsUpdate(const Component& c) { return c.wantsUpdate_; }
    static bool wantsFixedUpdate(const Component& c) { return c.wantsFixedUpdate_; }
    static bool wantsLateUpdate(const Component& c) { return c.wantsLateUpdate_; }
    static bool started(const Component& c) { return c.started_; }
    static bool receivesPhysicsEvents(const Component& c);
};

}  // namespace engine
