/*
 * Keeps the object tree: each object owns its children and components, and activity flows down
 * from parent to child. refreshActive is the one place that works out whether an object is active
 * in the hierarchy, and it tells the components when that changes; setActive, createChild,
 * setParent and runDestroyHooks all go through it. Destruction is only queued here, and the engine
 * later calls runDestroyHooks before it detaches and frees the object.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

GameObject::GameObject() {
    transform_.owner_ = this;
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    transform_.owner_ = this;
}

GameObject::~GameObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    components_.clear();
}

bool GameObject::isLive() const {
    return scene_ && scene_->live() && isRegistered();
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    // Outside a live scene only the flag is kept, for the next refreshActive to take into account.
    if (!isLive()) return;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && isLive() && !destroyQueued_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Hooks may add components or hide objects: index, and re-check the state each turn.
        for (size_t i = 0; i < components_.size(); ++i) {
            // A hook that flipped the state has already run a nested refreshActive; going on would
            // send the remaining components the outdated news.
            if (activeInHierarchy_ != now) break;
            Component& c = *components_[i];
            if (now) {
                c.activated();
            } else {
                c.deactivated();
            }
        }
    }
    // Children are visited even if nothing changed here. Each compares with its own state, so
    // those already right get no hooks.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

Ref<GameObject> GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::error("Object \"" + name_ + "\" has no child " + std::to_string(index) + " (it has " +
                   std::to_string(childCount()) + ")");
        return {};
    }
    return Ref<GameObject>(*children_[static_cast<size_t>(index)]);
}

// Takes the path one step at a time. For "a/b", if the first child named "a" has no "b", the next
// "a" is tried; "a/" finds the same object as "a".
Ref<GameObject> GameObject::findChild(std::string_view nameOrPath) const {
    std::string_view head = nameOrPath;
    std::string_view rest;
    if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        head = nameOrPath.substr(0, slash);
        rest = nameOrPath.substr(slash + 1);
    }
    for (const auto& c : children_) {
        if (c->name_ != head) continue;
        if (rest.empty()) return Ref<GameObject>(*c);
        if (auto r = c->findChild(rest)) return r;
    }
    return {};
}

// Searches depth first, so a match deep under the first child wins over a direct second child.
Ref<GameObject> GameObject::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return Ref<GameObject>(*c);
        if (auto r = c->findDescendant(name)) return r;
    }
    return {};
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

GameObject& GameObject::createChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *child;
    child->parent_ = this;
    child->setScene(scene_);
    children_.push_back(std::move(child));
    // There are no components yet to tell; this settles the active state, so that one attached
    // later is activated at once.
    if (isLive()) ref.refreshActive(activeInHierarchy_);
    return ref;
}

// Moves the object between owners while keeping its world position and rotation; scale is not
// restored. A null parent makes it a root of its scene.
void GameObject::setParent(GameObject* newParent) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::error("Object \"" + name_ + "\" cannot become a child of its own descendant \"" +
                       newParent->name_ + "\"");
            return;
        }
    if (!scene_) return;
    // Read before parent_ changes, while the old parent still determines the pose.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    // Owns the object between the two lists; without it, erasing the old entry would destroy this
    // object in the middle of the call.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        if (it == siblings.end()) return;
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = scene_->release(*this);
        if (!self) return;
    }
    parent_ = newParent;
    if (newParent) {
        setScene(newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->adopt(std::move(self));
    }
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    if (isLive()) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::setScene(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->setScene(scene);
}

Component& GameObject::addComponent(const TypeInfo& type) {
    auto component = type.create();
    Component& ref = *component;
    // Runs before attaching, because attachComponent may activate the component straight away.
    for (const auto& field : type.fields)
        if (field.label) field.label(ref);
    attachComponent(std::move(component), &type);
    return ref;
}

// The owner, type and list entry are in place before activation, so the first hooks can already
// use them. Registering also comes first, since enterPasses ignores an unregistered component.
void GameObject::attachComponent(std::unique_ptr<Component> component, const TypeInfo* type) {
    Component& c = *component;
    c.object_ = this;
    c.type_ = type;
    components_.push_back(std::move(component));
    if (!isRegistered()) return;  // the stand-in object: nothing runs on it
    if (Engine* e = Engine::tryCurrent()) e->registerBehaviour(c);
    if (activeInHierarchy_) c.activated();
}

Component* GameObject::componentOfType(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::destroy() {
    if (destroyQueued_ || !isRegistered()) return;
    if (Engine* e = Engine::tryCurrent()) e->queueDestroy(*this);
}

// Does not switch the object off at once: its hooks go on until the engine flushes, but any
// refreshActive from now on finds it inactive.
void GameObject::markDestroyQueued() {
    destroyQueued_ = true;
}

void GameObject::runDestroyHooks() {
    // Disable hooks first (the object is going away), then destroy hooks for
    // every component that ever woke, children before their parent.
    if (activeInHierarchy_) {
        destroyQueued_ = true;
        // Switches off the whole subtree, so the calls on the children below find them inactive
        // and send no second round of disable hooks.
        refreshActive(false);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->runDestroyHooks();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Set before the hook, so a request from it to destroy this component is ignored.
        c.destroyQueued_ = true;
        if (c.awoken_) c.onDestroy();
        // Done after onDestroy, so routines and delayed calls that the hook itself began are
        // stopped as well.
        if (Engine* e = Engine::tryCurrent()) {
            e->scheduler().stopAll(c);
            e->scheduler().cancelInvokes(c);
        }
    }
}

}  // namespace engine
