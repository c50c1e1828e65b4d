/*
 * Owns the root objects of one scene and walks their trees for searches and counts. Roots created
 * before goLive are only stored; goLive refreshes their activity in one go, and later ones are
 * refreshed as they are created. release and adopt hand a root from one scene to another without
 * destroying it. destroyAll first runs the hooks of the roots and only then frees them.
 */
#include "engine/scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    destroyAll();
}

// The reference stays valid while roots_ grows, because the list holds pointers. The refresh comes
// last, so that code it runs already finds the object in its scene.
GameObject& Scene::createObject(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    ref.setScene(this);
    roots_.push_back(std::move(object));
    if (live_) ref.refreshActive(true);
    return ref;
}

void Scene::goLive() {
    live_ = true;
    // A waking object may move itself to the objects that survive loads:
    // walk a snapshot so that no root is skipped.
    std::vector<Ref<GameObject>> snapshot;
    snapshot.reserve(roots_.size());
    for (const auto& root : roots_) snapshot.emplace_back(*root);
    // A root destroyed meanwhile gives null and is skipped; one that has gained a parent follows
    // that parent's activity.
    for (const auto& root : snapshot)
        if (GameObject* o = root.get()) o->refreshActive(!o->parent() || o->parent()->activeInHierarchy());
}

void Scene::adopt(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    root->setScene(this);
    roots_.push_back(std::move(root));
}

// Gives null for an object that is not a root here, such as a child. The object keeps its old
// scene pointer until adopt sets the new one.
std::unique_ptr<GameObject> Scene::release(GameObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::destroyAll() {
    // Hooks first for every object, while all of them still exist; a hook
    // may look at another object of the same scene.
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->runDestroyHooks();
    // Cleared only after the hooks, so the scene still counts as live while they run.
    live_ = false;
    // Each root leaves the list before it is freed, so code running during its destruction does
    // not meet it in roots_.
    while (!roots_.empty()) {
        auto last = std::move(roots_.back());
        roots_.pop_back();
    }
}

// Loops by index and reads the sizes anew each time, so a visitor may add objects. The result is
// false when a visitor stopped the walk.
bool Scene::forEachObject(const std::function<bool(GameObject&)>& visit) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (!visit(o)) return false;
        for (size_t i = 0; i < o.children().size(); ++i)
            if (!walk(*o.children()[i])) return false;
        return true;
    };
    for (size_t i = 0; i < roots_.size(); ++i)
        if (!walk(*roots_[i])) return false;
    return true;
}

int Scene::objectCount() const {
    int n = 0;
    forEachObject([&](GameObject&) {
        ++n;
        return true;
    });
    return n;
}

// "A/B/C" splits into head "A" and rest "B/C". The head may match at any depth, not just a root,
// and if the rest is missing or inactive there, the search goes on to the next object of that
// name.
Ref<GameObject> Scene::find(std::string_view nameOrPath, bool includeInactive) const {
    std::string_view head = nameOrPath;
    std::string_view rest;
    if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        head = nameOrPath.substr(0, slash);
        rest = nameOrPath.substr(slash + 1);
    }
    Ref<GameObject> found;
    forEachObject([&](GameObject& o) {
        if (o.name() != head) return true;
        Ref<GameObject> candidate = rest.empty() ? Ref<GameObject>(o) : o.findChild(rest);
        if (candidate && (includeInactive || candidate->activeInHierarchy())) {
            found = candidate;
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace engine
