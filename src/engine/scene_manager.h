#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/scene.h"

namespace engine {

class Engine;

struct BuildEntry {
    std::string name;
    std::filesystem::path file;
};

// A scene loading in the background: progress runs to 0.9 while it loads and
// holds there until activation is allowed; then the scene replaces the
// current one at the end of a frame and progress reads 1.
class AsyncSceneLoad {
  public:
    bool allowSceneActivation = true;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return sceneName_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
  public:
    static constexpr int kBackgroundLoadFrames = 12;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Reads the build list ("build.json": the scenes in order, each with its
    // file); a bad list logs one line and leaves the list empty.
    bool loadBuildList(const std::filesystem::path& buildFile);
    void setBuildList(std::vector<BuildEntry> entries);
    const std::vector<BuildEntry>& buildList() const { return build_; }
    // Names match without regard to case; -1 when the list lacks it.
    int buildIndexOf(std::string_view name) const;

    // Loads take effect at the end of the frame, never under the code that
    // asked for them (a button that loads a scene outlives its own press).
    bool load(std::string_view name);
    bool load(int buildIndex);
    void reload();
    // For harnesses and start-up, outside any game code: the load happens at
    // once when no frame is running.
    bool loadNow(std::string_view name);
    bool loadNow(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> loadAsync(std::string_view name);
    // A scene from layout text, for tests and tools (not in the build list).
    void loadFromText(std::string name, const std::string& jsonText);

    Scene& active() { return *active_; }
    Scene& persistent() { return *persistent_; }
    void markPersistent(GameObject& object);

    void applyPending();
    void advanceBackgroundLoads();
    bool hasPending() const { return pendingIndex_.has_value() || pendingText_.has_value(); }
    void unloadAll();
    int loadsCompleted() const { return loadsCompleted_; }

    // Raised after a scene has loaded and woken its objects.
    Event<const Scene&> sceneLoaded;

    // Finding objects in the loaded scenes (the active one, then the objects
    // that survive loads); inactive objects only when asked.
    static Ref<GameObject> find(std::string_view nameOrPath, bool includeInactive = false);
    static Ref<GameObject> findWithTag(std::string_view tag);
    static std::vector<Ref<GameObject>> findAllWithTag(std::string_view tag);
    static void forEachObject(const std::function<bool(GameObject&)>& visit);
    template <class T>
    static Ref<T> findObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<Ref<T>> findObjectsOfType(bool includeInactive = false);

  private:
    void replaceActive(std::unique_ptr<Scene> next, const std::function<void(Scene&)>& populate);
    void loadIndexNow(int buildIndex);

    Engine& engine_;
    std::vector<BuildEntry> build_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<int> pendingIndex_;
    std::optional<std::pair<std::string, std::string>> pendingText_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> background_;
    int loadsCompleted_ = 0;
};

template <class T>
Ref<T> SceneManager::findObjectOfType(bool includeInactive) {
    Ref<T> found;
    forEachObject([&](GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return true;
        found = o.get<T>();
        return !found;
    });
    return found;
}

template <class T>
std::vector<Ref<T>> SceneManager::findObjectsOfType(bool includeInactive) {
    std::vector<Ref<T>> out;
    forEachObject([&](GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return true;
        for (auto& r : o.getAll<T>()) out.push_back(r);
        return true;
    });
    return out;
}

}  // namespace engine
