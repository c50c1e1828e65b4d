#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/device.h"
#include "engine/input.h"
#include "engine/render_settings.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "engine/transcript.h"
#include "engine/wall_clock.h"

namespace engine {

class Component;
class GameObject;
class SavedStore;
class SceneManager;
class AudioMixer;
class PhysicsWorld;

struct EngineOptions {
    std::filesystem::path assetDir;   // holds scenes/, materials.json, sounds/
    std::filesystem::path storeFile;  // empty: a store in memory only
    uint64_t seed = 1;
};

// The running game: owns the clock, the scheduler, the scenes, the saved
// store and the engine-wide settings. Only one runs at a time; the caller
// drives it one frame per step().
class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* tryCurrent();

    // One frame: starts, fixed steps, updates, routines and delayed calls,
    // late updates, drawing, end-of-frame routines, then destroys and loads.
    void step(Ticks realDelta);
    void step(double realDeltaSeconds) { step(ticksFromSeconds(realDeltaSeconds)); }
    // Steps whole frames of 1/fps real seconds, as many as fit in `seconds`.
    void run(double seconds, double fps);

    const EngineOptions& options() const { return options_; }
    FrameClock& clock() { return clock_; }
    Scheduler& scheduler() { return *scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    SavedStore& store() { return *store_; }
    RenderSettings& render() { return render_; }
    DeviceInfo& device() { return device_; }
    WallClock& wallClock() { return wallClock_; }
    Input& input() { return input_; }
    Transcript& transcript() { return transcript_; }
    AudioMixer& audio() { return *audio_; }
    PhysicsWorld& physics();  // made on first use
    uint64_t nextRandom();    // the engine's seeded generator
    float randomRange(float min, float max);
    int randomRange(int min, int maxExclusive);

    // Application events, sent to every live component.
    void setPaused(bool paused);
    void setFocused(bool focused);
    bool paused() const { return paused_; }
    void quit();
    // Unloads every scene, then closes the saved store; run by the destructor if not before. Returns how
    // many values were saved nowhere, neither in the store nor in its recovery file.
    int shutDown();
    bool quitRequested() const { return quitRequested_; }
    bool inFrame() const { return inFrame_; }

    // Other layers hook into the frame here (physics after each fixed update,
    // the window's drawing after late update).
    using Hook = std::function<void()>;
    int addFixedStepHook(Hook hook);
    int addRenderHook(Hook hook);
    void removeHook(int id);

    // Plumbing for objects and components.
    void registerBehaviour(Component& c);
    void forgetBehaviour(Component& c);
    // A component that became active and enabled joins the per-frame passes it wants.
    void enterPasses(Component& c);
    void queueStart(Component& c);
    void queueDestroy(GameObject& object);
    void queueDestroy(Component& component);
    void forEachLiveComponent(const std::function<void(Component&)>& fn);
    size_t behaviourCount() const;

  private:
    void runStarts();
    void flushDestroyed();
    void compactBehaviours();
    template <class Fn>
    void eachBehaviour(Fn&& fn);
    // An entry of a per-frame pass list: the lists are kept in the order of registration.
    struct PassEntry {
        Ref<Component> component;
        uint64_t order;
    };
    using PassList = std::vector<PassEntry>;
    // Where the running pass is, so that a component joining during it lands where the order says.
    struct PassCursor {
        const PassList* list;
        size_t index;
    };
    template <class Wants, class Call>
    void runPass(PassList& list, Wants wants, Call call);

    EngineOptions options_;
    Engine* previous_ = nullptr;
    FrameClock clock_;
    RenderSettings render_;
    DeviceInfo device_;
    WallClock wallClock_;
    Input input_;
    Transcript transcript_;
    std::unique_ptr<SavedStore> store_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<AudioMixer> audio_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Component*> behaviours_;  // creation order; entries go null when a component dies
    size_t deadBehaviours_ = 0;
    // Per-frame hook lists: a component that leaves a hook alone drops off
    // its list after the first call, and a hidden or disabled one until it is
    // shown and enabled again, so idle components cost nothing per frame.
    PassList fixedUpdaters_;
    PassList updaters_;
    PassList lateUpdaters_;
    uint64_t nextPassOrder_ = 1;
    PassCursor* runningPass_ = nullptr;
    bool passListsDirty_ = false;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    struct HookEntry {
        int id;
        bool render;
        Hook hook;
    };
    std::vector<HookEntry> hooks_;
    int nextHookId_ = 1;
    uint64_t randomState_;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    std::unique_ptr<PhysicsWorld> physics_;  // last: it goes first, while the hooks still exist
};

}  // namespace engine
