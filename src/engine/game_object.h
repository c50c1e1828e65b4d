#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/shape.h"
#include "engine/transform.h"
#include "engine/type_info.h"
#include "engine/ui_rect.h"

namespace engine {

class Scene;

// A scene object: name, tag, active flag, ordered children, transform and
// components. Owned by its parent, or by its scene when it is a root.
class GameObject : public Object {
  public:
    GameObject();
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Show and hide run the enable and disable hooks; hiding ends the
    // routines of every component below.
    void setActive(bool active);
    void show() { setActive(true); }
    void hide() { setActive(false); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Checked: a missing child logs one error naming the object and index.
    Ref<GameObject> child(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // A direct child by name, or a path of names separated by "/".
    Ref<GameObject> findChild(std::string_view nameOrPath) const;
    // The first object of that name below this one, depth first.
    Ref<GameObject> findDescendant(std::string_view name) const;
    std::string path() const;

    GameObject& createChild(std::string name);
    // Moves this object under another parent (or to its scene's roots for
    // nullptr), keeping its world pose.
    void setParent(GameObject* newParent);

    template <class C>
    Ref<C> get() const;
    template <class C>
    std::vector<Ref<C>> getAll() const;
    template <class C>
    Ref<C> getInChildren(bool includeInactive = false) const;
    template <class C>
    C& add();
    Component& addComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentOfType(std::string_view typeName) const;

    Scene* scene() const { return scene_; }
    bool isLive() const;
    bool isDestroyQueued() const { return destroyQueued_; }
    void destroy();  // at the end of the frame, with everything below it

    // What the window draws: a simple shape, and a screen rectangle for widgets.
    Shape shape;
    std::optional<UiRect> rect;

  private:
    friend class Scene;
    friend class SceneManager;
    friend class Engine;

    void attachComponent(std::unique_ptr<Component> component, const TypeInfo* type);
    void refreshActive(bool parentActive);
    void setScene(Scene* scene);
    void runDestroyHooks();
    void markDestroyQueued();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;  // the owner, when not a root
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class C>
Ref<C> GameObject::get() const {
    for (const auto& c : components_)
        if (auto* p = dynamic_cast<C*>(c.get())) return Ref<C>(*p);
    return {};
}

template <class C>
std::vector<Ref<C>> GameObject::getAll() const {
    std::vector<Ref<C>> out;
    for (const auto& c : components_)
        if (auto* p = dynamic_cast<C*>(c.get())) out.emplace_back(*p);
    return out;
}

template <class C>
Ref<C> GameObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return {};
    if (auto r = get<C>()) return r;
    for (const auto& child : children_)
        if (auto r = child->getInChildren<C>(includeInactive)) return r;
    return {};
}

template <class C>
C& GameObject::add() {
    const TypeInfo& type = TypeRegistry::instance().of<C>();
    return static_cast<C&>(addComponent(type));
}

template <class C>
Ref<C> Component::getComponent() const {
    return object().get<C>();
}

}  // namespace engine

// The layout declarations need a complete GameObject; either include order works.
#include "engine/layout.h"
