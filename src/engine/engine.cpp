/*
 * Runs the game frame by frame: step() starts waiting components, runs the fixed, normal and late
 * passes over lists sorted by registration order, and leaves destroys, scene changes and list
 * clean-up for the end. During a frame, hooks only queue starts and destroys or mark lists dirty,
 * so the lists being walked lose no entries under the walker. A component is registered first,
 * then joins the passes while active and enabled. The constructor makes the engine the current
 * one, and the destructor hands that place back to the engine before it.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/colliders.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/physics_world.h"
#include "engine/reflection_probe.h"
#include "engine/renderer.h"
#include "engine/rigidbody.h"
#include "engine/saved_store.h"
#include "engine/scene_manager.h"
#include "engine/scene_switch.h"
#include "engine/wheel_collider.h"
#include "engine/widgets.h"

namespace engine {

namespace {
// Engines nest like a stack through previous_, so they must be destroyed in the reverse order of
// their making.
Engine* g_current = nullptr;

void registerEngineComponents() {
    auto& r = TypeRegistry::instance();
    r.add<Button>();
    r.add<Text>();
    r.add<Image>();
    r.add<Slider>();
    r.add<InputField>();
    r.add<Toggle>();
    r.add<AudioSource>();
    r.add<Camera>();
    r.add<Light>();
    r.add<Animator>();
    r.add<ParticleSystem>();
    r.add<ReflectionProbe>();
    r.add<Renderer>();
    r.add<Rigidbody>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<MeshCollider>();
    r.add<WheelCollider>();
    r.add<SceneSwitch>();
}
}  // namespace

// previous_ takes the old g_current before the body replaces it. A seed of 0 becomes 1, so both
// give the same random sequence.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)), previous_(g_current), randomState_(options_.seed ? options_.seed : 1) {
    g_current = this;
    registerEngineComponents();
    transcript_.setClock([this] { return clock_.time(); });
    store_ = options_.storeFile.empty() ? std::make_unique<SavedStore>()
                                        : std::make_unique<SavedStore>(options_.storeFile);
    scheduler_ = std::make_unique<Scheduler>(clock_);
    audio_ = std::make_unique<AudioMixer>();
    scenes_ = std::make_unique<SceneManager>(*this);
    if (!options_.assetDir.empty()) {
        render_.materials.load(options_.assetDir / "materials.json");
        audio_->loadClips(options_.assetDir / "sounds" / "clips.json");
    }
}

Engine::~Engine() {
    shutDown();
    g_current = previous_;
}

// Once this has run, scenes() and scheduler() have nothing to refer to, so no frame may be
// stepped. A second call, such as the destructor's after an explicit one, skips the scenes and
// only flushes and closes the store.
int Engine::shutDown() {
    // Objects first, while the scheduler and the store still exist for their hooks.
    if (scenes_) {
        scenes_->unloadAll();
        scheduler_->clear();
        scenes_.reset();
        scheduler_.reset();
    }
    store_->flush();
    return store_->close().unsaved;
}

PhysicsWorld& Engine::physics() {
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>(*this);
    return *physics_;
}

// Never returns without an engine: it aborts the process. Code that may run outside a game, as
// GameObject does, asks tryCurrent() and checks for null.
Engine& Engine::current() {
    if (!g_current) {
        std::fputs("coachline: game code ran with no engine running\n", stderr);
        std::abort();
    }
    return *g_current;
}

Engine* Engine::tryCurrent() {
    return g_current;
}

uint64_t Engine::nextRandom() {
    // splitmix64: small, fast and the same on every machine for a seed.
    uint64_t z = (randomState_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

float Engine::randomRange(float min, float max) {
    // The top 53 bits, as many as a double holds exactly, are divided by 2^53 to give a value from
    // 0 up to but not including 1. Rounding the result to float can still land on max.
    double unit = static_cast<double>(nextRandom() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>(min + (max - min) * unit);
}

int Engine::randomRange(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Subtracted in 64 bits, because the distance between two ints may not fit in one. For min -3
    // and maxExclusive 4 the span is 7, and the results run from -3 to 3.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(nextRandom() % span));
}

// Hands out the pass order once, and the component keeps it however often it is disabled and
// enabled. behaviourIndex_, in contrast, changes whenever compactBehaviours closes gaps.
void Engine::registerBehaviour(Component& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.behaviourIndex_ = behaviours_.size();
    c.passOrder_ = nextPassOrder_++;
    behaviours_.push_back(&c);
    if (c.enabledActive_) enterPasses(c);
}

void Engine::enterPasses(Component& c) {
    // inPasses_ is cleared only in compactBehaviours, so a component disabled and enabled again
    // before then still has its old entries, and must not be inserted twice.
    if (!c.registered_ || c.inPasses_) return;
    c.inPasses_ = true;
    auto enter = [&](PassList& list, bool wanted) {
        if (!wanted) return;
        // In a list with orders 2, 5 and 9, a component of order 7 goes in at position 2. If the
        // pass is at index 2 just then, calling 9, its index moves to 3, so that 9 is not called a
        // second time.
        auto at = std::upper_bound(list.begin(), list.end(), c.passOrder_,
                                   [](uint64_t order, const PassEntry& e) { return order < e.order; });
        const size_t position = static_cast<size_t>(at - list.begin());
        list.insert(at, PassEntry{Ref<Component>(c), c.passOrder_});
        // Joining before the running pass's place, it waits for the next pass; after it, it is
        // met in this one, as it would have been had it never left.
        if (runningPass_ && runningPass_->list == &list && position <= runningPass_->index)
            ++runningPass_->index;
    };
    enter(fixedUpdaters_, Lifecycle::wantsFixedUpdate(c));
    enter(updaters_, Lifecycle::wantsUpdate(c));
    enter(lateUpdaters_, Lifecycle::wantsLateUpdate(c));
}

// Empties the slot instead of erasing it, so a walk in eachBehaviour and the indices kept by other
// components stay right until compactBehaviours runs.
void Engine::forgetBehaviour(Component& c) {
    if (!c.registered_) return;
    if (c.behaviourIndex_ < behaviours_.size() && behaviours_[c.behaviourIndex_] == &c) {
        behaviours_[c.behaviourIndex_] = nullptr;
        ++deadBehaviours_;
    }
    c.registered_ = false;
}

size_t Engine::behaviourCount() const {
    return behaviours_.size() - deadBehaviours_;
}

// Calls one hook on the entries that want it, in registration order. Entries that no longer belong
// are only flagged here, since erasing them would shift the list under the cursor;
// compactBehaviours takes them off later.
template <class Wants, class Call>
void Engine::runPass(PassList& list, Wants wants, Call call) {
    // Components registered during the pass wait for the next one. The list may
    // grow while a hook runs, so no reference into it is held across a call.
    const uint64_t registeredBefore = nextPassOrder_;
    PassCursor cursor{&list, 0};
    // Puts the outer cursor back on every way out, an exception included, so runningPass_ never
    // points at a cursor that has gone.
    struct Running {
        PassCursor*& slot;
        PassCursor* outer;
        ~Running() { slot = outer; }
    } running{runningPass_, runningPass_};
    runningPass_ = &cursor;
    // Orders ascend along the list, so the first entry registered during this pass ends it. The
    // index is read afresh each turn because enterPasses may move it.
    for (; cursor.index < list.size() && list[cursor.index].order < registeredBefore; ++cursor.index) {
        Component* c = list[cursor.index].component.get();
        if (!c || !wants(*c) || !c->isActiveAndEnabled()) {
            passListsDirty_ = true;
            continue;
        }
        // A component still waiting for its start keeps its place and is passed over, without
        // marking the list dirty.
        if (!Lifecycle::started(*c)) continue;
        call(*c);
        if (!wants(*c)) passListsDirty_ = true;
    }
}

// Must run outside any pass, as it moves entries without adjusting a cursor; step() calls it last.
void Engine::compactBehaviours() {
    if (passListsDirty_) {
        passListsDirty_ = false;
        // A component that left is taken off every list at once, and joins again when enabled.
        auto leaves = [](auto wants) {
            return [wants](const PassEntry& e) {
                Component* c = e.component.get();
                if (!c) return true;
                // Only an inactive component gives up inPasses_. One that merely stopped wanting
                // this hook may still be on the other lists, and clearing the flag would let
                // enterPasses add it there again.
                if (!c->isActiveAndEnabled()) {
                    c->inPasses_ = false;
                    return true;
                }
                return !wants(*c);
            };
        };
        std::erase_if(fixedUpdaters_, leaves(Lifecycle::wantsFixedUpdate));
        std::erase_if(updaters_, leaves(Lifecycle::wantsUpdate));
        std::erase_if(lateUpdaters_, leaves(Lifecycle::wantsLateUpdate));
    }
    if (deadBehaviours_ == 0) return;
    size_t out = 0;
    for (Component* c : behaviours_) {
        if (!c) continue;
        // Live entries slide down in order: A, null, C becomes A, C, and C's index goes from 2 to
        // 1. forgetBehaviour finds the slot by this index.
        c->behaviourIndex_ = out;
        behaviours_[out++] = c;
    }
    behaviours_.resize(out);
    deadBehaviours_ = 0;
}

template <class Fn>
void Engine::eachBehaviour(Fn&& fn) {
    // Components made during the pass wait for the next one; entries of
    // components that die during it read as null.
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = behaviours_[i];
        if (c) fn(*c);
    }
}

void Engine::forEachLiveComponent(const std::function<void(Component&)>& fn) {
    eachBehaviour([&](Component& c) {
        if (c.isLive()) fn(c);
    });
}

void Engine::queueStart(Component& c) {
    pendingStarts_.emplace_back(c);
}

// Each round takes the whole queue, and starts queued meanwhile form the next round. After 100
// rounds the rest wait for the next frame, so components that keep creating others cannot hang
// this one.
void Engine::runStarts() {
    // A start may show objects whose components then start in the same frame.
    for (int round = 0; round < 100 && !pendingStarts_.empty(); ++round) {
        std::vector<Ref<Component>> batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            // A component that is inactive when its turn comes is dropped from the queue, not
            // kept. The started check makes a double entry harmless.
            if (c && !Lifecycle::started(*c) && c->isActiveAndEnabled()) Lifecycle::start(*c);
        }
    }
}

void Engine::queueDestroy(GameObject& object) {
    if (object.isDestroyQueued()) return;
    object.markDestroyQueued();
    destroyObjects_.emplace_back(object);
}

// The flag is set only in flushDestroyed, so a component can be queued twice; the second reference
// then finds it gone and is skipped.
void Engine::queueDestroy(Component& component) {
    if (component.destroyQueued_) return;
    destroyComponents_.emplace_back(component);
}

// Components go before objects in each round, and what their hooks queue is handled in a further
// round, up to 100 in all.
void Engine::flushDestroyed() {
    for (int round = 0; round < 100 && (!destroyComponents_.empty() || !destroyObjects_.empty()); ++round) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject& owner = c->object();
            if (c->enabledActive_) {
                c->enabledActive_ = false;
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            c->destroyQueued_ = true;
            auto& list = owner.components_;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // Taken out of the list before it dies at the end of this block, so its destructor
                // meets a list that no longer holds it.
                auto dying = std::move(*it);
                list.erase(it);
            }
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            GameObject* o = ref.get();
            if (!o) continue;  // already gone with its parent
            // The hooks run while the object is still attached, so they can reach its parent and
            // scene.
            o->runDestroyHooks();
            if (GameObject* parent = o->parent()) {
                auto& siblings = parent->children_;
                auto it = std::find_if(siblings.begin(), siblings.end(),
                                       [o](const auto& p) { return p.get() == o; });
                if (it != siblings.end()) {
                    auto dying = std::move(*it);
                    siblings.erase(it);
                }
            } else if (Scene* scene = o->scene()) {
                auto dying = scene->release(*o);
            }
        }
    }
}

void Engine::step(Ticks realDelta) {
    inFrame_ = true;
    clock_.beginFrame(realDelta);
    runStarts();

    // May be none or several, depending on how much time the clock has gathered. Time advances
    // before the hooks, so they see the time of the step they compute.
    int fixedSteps = clock_.takeFixedSteps();
    for (int i = 0; i < fixedSteps; ++i) {
        clock_.setInFixedStep(true);
        clock_.advanceFixedTime();
        runPass(fixedUpdaters_, Lifecycle::wantsFixedUpdate, Lifecycle::fixedUpdate);
        for (size_t h = 0; h < hooks_.size(); ++h)
            if (!hooks_[h].render) hooks_[h].hook();
        clock_.setInFixedStep(false);
    }

    runPass(updaters_, Lifecycle::wantsUpdate, Lifecycle::update);
    scheduler_->resumeDue();
    scheduler_->runDueInvokes();
    runPass(lateUpdaters_, Lifecycle::wantsLateUpdate, Lifecycle::lateUpdate);
    // Sound follows the real time passed in, not the game clock.
    audio_->advance(toSeconds(realDelta));
    for (size_t h = 0; h < hooks_.size(); ++h)
        if (hooks_[h].render) hooks_[h].hook();
    scheduler_->resumeEndOfFrame();
    input_.endFrame();

    flushDestroyed();
    scenes_->applyPending();
    scenes_->advanceBackgroundLoads();
    compactBehaviours();
    inFrame_ = false;
}

void Engine::run(double seconds, double fps) {
    const Ticks frame = frameTicks(fps);
    const Ticks span = ticksFromSeconds(seconds);
    if (span.count() <= 0) return;
    // At a frame rate that does not divide a tick second, a frame is rounded to the nearest
    // tick: a frame that overshoots the span by a tick or so still counts.
    const int64_t frames = (span + frame / 10000) / frame;
    for (int64_t i = 0; i < frames && !quitRequested_; ++i) step(frame);
}

// Tells components only when the state changes. step() does not look at paused_, so frames go on
// for as long as the caller steps them.
void Engine::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    eachBehaviour([&](Component& c) {
        if (c.isActiveAndEnabled()) Lifecycle::applicationPause(c, paused);
    });
}

void Engine::setFocused(bool focused) {
    eachBehaviour([&](Component& c) {
        if (c.isActiveAndEnabled()) Lifecycle::applicationFocus(c, focused);
    });
}

// Only asks for the end: run() stops before its next frame, while a caller of step() has to check
// quitRequested(). The store is flushed after the hooks, so that what they save is included.
void Engine::quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    eachBehaviour([](Component& c) {
        if (c.isActiveAndEnabled()) Lifecycle::applicationQuit(c);
    });
    store_->flush();
}

// Both kinds of hook share one list and one id counter, so removeHook needs no more than the id.
int Engine::addFixedStepHook(Hook hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, false, std::move(hook)});
    return id;
}

int Engine::addRenderHook(Hook hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, true, std::move(hook)});
    return id;
}

void Engine::removeHook(int id) {
    std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

}  // namespace engine
