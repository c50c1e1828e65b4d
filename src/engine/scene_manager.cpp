/*
 * Holds two scenes, an active one that loads replace and a persistent one that outlasts them, and
 * searches them in that order. A load is first recorded as pending, and a newer request replaces
 * the older; applyPending carries it out, at once outside a frame. Background loads wait in their
 * own list and are moved on by advanceBackgroundLoads. Both ways end in replaceActive, which fixes
 * the order of destroying, filling and waking. A build index of -1 marks a scene that is not in
 * the scene list.
 */
#include "engine/scene_manager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_loader.h"

namespace engine {

namespace {
// Sizes are compared first, so std::equal never reads past the end of b. The casts are needed
// because tolower is undefined for negative char values.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// Both scenes exist and are live from the start, so objects can be created before any load and
// wake at once.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>("", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    active_->goLive();
    persistent_->goLive();
}

SceneManager::~SceneManager() {
    unloadAll();
}

// Empties the scenes but keeps the Scene objects, so references to them stay valid. A second call,
// as from the destructor, finds no roots left.
void SceneManager::unloadAll() {
    if (active_) active_->destroyAll();
    if (persistent_) persistent_->destroyAll();
}

// The old list is dropped first, so a failure leaves no scenes at all. A skipped entry takes no
// position: if the second of three is bad, the third gets index 1.
bool SceneManager::loadBuildList(const std::filesystem::path& buildFile) {
    build_.clear();
    std::ifstream in(buildFile);
    if (!in) {
        Log::error("Scene list \"" + buildFile.string() + "\" cannot be read; no scenes are available");
        return false;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // test catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Log::error("Scene list \"" + buildFile.string() +
                   "\" must hold {\"scenes\": [...]}; no scenes are available");
        return false;
    }
    auto folder = buildFile.parent_path();
    for (const auto& entry : doc["scenes"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            Log::error("Scene list \"" + buildFile.string() + "\": an entry needs a \"name\"; skipped");
            continue;
        }
        std::string name = entry["name"].get<std::string>();
        std::string file = entry.contains("file") && entry["file"].is_string()
                               ? entry["file"].get<std::string>()
                               : name + ".json";
        // File names are relative to the folder of the list, and without a "file" the scene "Menu"
        // is read from "Menu.json". An absolute path replaces the folder.
        build_.push_back({name, folder / file});
    }
    return true;
}

void SceneManager::setBuildList(std::vector<BuildEntry> entries) {
    build_ = std::move(entries);
}

// Upper and lower case are the same here, and the first match wins; a later entry with an equal
// name can be loaded only by its index.
int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (equalsIgnoreCase(build_[i].name, name)) return static_cast<int>(i);
    return -1;
}

bool SceneManager::load(std::string_view name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene \"" + std::string(name) + "\" is not in the scene list; the load is skipped");
        return false;
    }
    return load(index);
}

// Only records the request. Dropping a pending text makes the latest request win, whichever kind
// it is.
bool SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Log::error("Scene list position " + std::to_string(buildIndex) + " does not exist (the list has " +
                   std::to_string(build_.size()) + " scenes); the load is skipped");
        return false;
    }
    pendingText_.reset();
    pendingIndex_ = buildIndex;
    return true;
}

// Inside a frame the request stays pending, because applying it would destroy objects whose code
// may still be running. True therefore means accepted, not necessarily loaded.
bool SceneManager::loadNow(std::string_view name) {
    if (!load(name)) return false;
    if (!engine_.inFrame()) applyPending();
    return true;
}

bool SceneManager::loadNow(int buildIndex) {
    if (!load(buildIndex)) return false;
    if (!engine_.inFrame()) applyPending();
    return true;
}

// Goes through load, so the current scene stays until the pending request is applied. A scene
// built from text has index -1 and is refused.
void SceneManager::reload() {
    int index = active_->buildIndex();
    if (index < 0) {
        Log::error("The current scene \"" + active_->name() +
                   "\" is not in the scene list; it cannot be reloaded");
        return;
    }
    load(index);
}

// The caller and background_ share the operation, so progress can be followed from outside. The
// index is looked up now, not when the scene is activated.
std::shared_ptr<AsyncSceneLoad> SceneManager::loadAsync(std::string_view name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->sceneName_ = std::string(name);
    op->buildIndex_ = buildIndexOf(name);
    if (op->buildIndex_ < 0) {
        Log::error("Scene \"" + std::string(name) + "\" is not in the scene list; the load is skipped");
        return op;  // never completes, like a load that cannot start
    }
    background_.push_back(op);
    return op;
}

void SceneManager::loadFromText(std::string name, const std::string& jsonText) {
    pendingIndex_.reset();
    pendingText_ = std::make_pair(std::move(name), jsonText);
    if (!engine_.inFrame()) applyPending();
}

void SceneManager::advanceBackgroundLoads() {
    for (auto& op : background_) {
        if (op->done_) continue;
        // Only counts frames; the file is read at activation. Progress stops at 0.9 until then,
        // and the min makes it exactly 0.9f, so the comparison below can rely on it.
        op->progress_ = std::min(0.9f, op->progress_ + 0.9f / kBackgroundLoadFrames);
    }
    // Activation happens at a frame's end, one scene at a time, in request order.
    for (auto& op : background_) {
        // An operation held back by allowSceneActivation is passed over and does not block the
        // ones behind it.
        if (op->done_ || op->progress_ < 0.9f || !op->allowSceneActivation) continue;
        loadIndexNow(op->buildIndex_);
        op->progress_ = 1;
        op->done_ = true;
        break;
    }
    // Removes them from this list only; a caller that kept its pointer can still read the finished
    // state.
    std::erase_if(background_, [](const auto& op) { return op->done_; });
}

void SceneManager::applyPending() {
    if (pendingText_) {
        // Taken out and cleared before the load, so that a request made by an object waking during
        // it is kept as the next one. The index below is handled the same way.
        auto pending = std::move(*pendingText_);
        pendingText_.reset();
        replaceActive(std::make_unique<Scene>(pending.first, -1),
                      [&](Scene& s) { SceneLoader::populateFromText(s, pending.second, pending.first); });
        return;
    }
    if (pendingIndex_) {
        int index = *pendingIndex_;
        pendingIndex_.reset();
        loadIndexNow(index);
    }
}

void SceneManager::loadIndexNow(int buildIndex) {
    // A copy, because hooks run by replaceActive may change the build list before the file name is
    // used.
    const BuildEntry entry = build_[static_cast<size_t>(buildIndex)];
    replaceActive(std::make_unique<Scene>(entry.name, buildIndex),
                  [&](Scene& s) { SceneLoader::populateFromFile(s, entry.file); });
}

// The order matters. The new scene is active before the old one's hooks run, so a hook asking for
// the active scene gets the new one. The old objects are gone before `populate` starts, and the
// new ones wake only after it, with their fields bound. sceneLoaded comes last, when the scene is
// live.
void SceneManager::replaceActive(std::unique_ptr<Scene> next, const std::function<void(Scene&)>& populate) {
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(next);
    old->destroyAll();
    old.reset();
    populate(*active_);
    ++loadsCompleted_;
    engine_.transcript().add("scene", "\"" + active_->name() + "\" loaded");
    active_->goLive();
    sceneLoaded(*active_);
}

// Moves the whole tree: marking a child of "Player" takes "Player" and everything below it along.
// An object without a scene, or one already persistent, is left alone.
void SceneManager::markPersistent(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (root->scene() == persistent_.get()) return;
    Scene* from = root->scene();
    if (!from) return;
    // Only ownership changes hands; the object is not copied, so references to it stay valid.
    auto owned = from->release(*root);
    if (!owned) return;
    persistent_->adopt(std::move(owned));
}

// Returning false from the visitor ends the walk for both scenes. Without a current engine nothing
// is visited.
void SceneManager::forEachObject(const std::function<bool(GameObject&)>& visit) {
    Engine* e = Engine::tryCurrent();
    if (!e) return;
    if (!e->scenes().active().forEachObject(visit)) return;
    e->scenes().persistent().forEachObject(visit);
}

// An object in the active scene hides a persistent one of the same name or path.
Ref<GameObject> SceneManager::find(std::string_view nameOrPath, bool includeInactive) {
    Engine* e = Engine::tryCurrent();
    if (!e) return {};
    if (auto r = e->scenes().active().find(nameOrPath, includeInactive)) return r;
    return e->scenes().persistent().find(nameOrPath, includeInactive);
}

// The walk stops at the first active match, since the visitor returns false as soon as `found` is
// set. Inactive objects are passed over.
Ref<GameObject> SceneManager::findWithTag(std::string_view tag) {
    Ref<GameObject> found;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(tag)) found = Ref<GameObject>(o);
        return !found;
    });
    return found;
}

// Returns a list of its own, so the caller may create or destroy objects while going through it; a
// Ref can turn null on the way.
std::vector<Ref<GameObject>> SceneManager::findAllWithTag(std::string_view tag) {
    std::vector<Ref<GameObject>> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(tag)) out.emplace_back(o);
        return true;
    });
    return out;
}

}  // namespace engine
