#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace engine {

// One loaded scene: its root objects in layout order.
class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool live() const { return live_; }

    // A new root object; it wakes at once when the scene is already live.
    GameObject& createObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // By name or "parent/child" path, in layout order.
    Ref<GameObject> find(std::string_view nameOrPath, bool includeInactive = false) const;
    // Visits every object, depth first in layout order; stop by returning false.
    bool forEachObject(const std::function<bool(GameObject&)>& visit) const;
    int objectCount() const;

  private:
    friend class SceneManager;
    friend class GameObject;
    friend class SceneLoader;
    friend class Engine;

    void goLive();
    void adopt(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> release(GameObject& root);
    void destroyAll();

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
