#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class Component;
class FrameClock;

// Owns every coroutine frame and every delayed call by name. Awaiters only
// record their wake condition here; a waiting routine costs one queue entry
// and nothing per frame until it is due. Before each resume the owner is
// looked up again, so a routine never outlives its component.
class Scheduler {
  public:
    explicit Scheduler(const FrameClock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine up to its first wait. A routine whose owner is not in
    // a running engine is dropped unrun.
    RoutineHandle start(Routine routine, Component& owner);
    void stop(RoutineHandle handle);
    // Ends every routine this component started, and no other. The routine
    // that is running when it asks is only marked and ends at its next wait.
    void stopAll(const Component& owner);
    bool isRunning(RoutineHandle handle) const;
    size_t runningCount() const { return running_; }
    size_t waitingEntries() const;

    // Delayed calls by name, in scaled time; a negative repeat fires once. A
    // repeat is due a whole repeat after the time it was due, never after the
    // frame that ran it. So is a call the running call makes of its own
    // operation: a call that schedules itself again keeps its beat.
    void invoke(Component& owner, std::string operation, Ticks delay, Ticks repeat = Ticks{-1});
    // An empty operation cancels every delayed call of the owner.
    void cancelInvokes(const Component& owner, std::string_view operation = {});
    bool isInvoking(const Component& owner, std::string_view operation = {}) const;

    // Frame phases, called by the engine in this order.
    void resumeDue();
    void runDueInvokes();
    void resumeEndOfFrame();

    // Called by the awaiters of the running routine.
    void suspendCurrent(WaitKind kind, Ticks length, std::coroutine_handle<> h);
    void suspendUntil(std::function<bool()> condition, std::coroutine_handle<> h);

    // Drops every routine and delayed call (engine shutdown).
    void clear();

  private:
    struct Slot {
        Routine::Handle root;
        const Component* owner = nullptr;
        Ref<Component> ownerRef;
        uint32_t generation = 1;
        bool alive = false;
        bool cancelRequested = false;
        bool resuming = false;  // its frame is on the call stack right now
    };
    struct TimedWait {
        Ticks due;
        uint64_t sequence;
        uint32_t slot;
        uint32_t generation;
        int64_t frame;
        std::coroutine_handle<> handle;
    };
    struct Later {
        bool operator()(const TimedWait& a, const TimedWait& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    using TimedQueue = std::priority_queue<TimedWait, std::vector<TimedWait>, Later>;
    struct FrameWait {
        uint32_t slot;
        uint32_t generation;
        int64_t frame;
        std::coroutine_handle<> handle;
    };
    struct ConditionWait {
        uint32_t slot;
        uint32_t generation;
        int64_t frame;
        std::coroutine_handle<> handle;
        std::function<bool()> condition;
    };
    struct DelayedCall {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string operation;
        Ticks repeat;
        int64_t frame;
    };
    struct InvokeDue {
        Ticks due;
        uint64_t id;
        bool operator>(const InvokeDue& o) const { return due != o.due ? due > o.due : id > o.id; }
    };

    bool current(uint32_t slot, uint32_t generation) const;
    void resume(uint32_t slot, std::coroutine_handle<> h);
    void finish(uint32_t slot);
    void kill(uint32_t slot);
    void drainTimed(TimedQueue& queue, Ticks now);
    int64_t frame() const;

    const FrameClock& clock_;
    std::vector<Slot> slots_{Slot{}};  // slot 0 marks "no routine"
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<const Component*, std::vector<uint32_t>> byOwner_;
    size_t running_ = 0;
    uint32_t currentSlot_ = 0;
    uint64_t sequence_ = 0;

    TimedQueue scaled_;
    TimedQueue realtime_;
    std::vector<FrameWait> nextFrame_;
    std::vector<FrameWait> endOfFrame_;
    std::vector<ConditionWait> conditions_;

    std::unordered_map<uint64_t, DelayedCall> calls_;
    std::priority_queue<InvokeDue, std::vector<InvokeDue>, std::greater<>> callQueue_;
    uint64_t nextCallId_ = 1;
    struct RunningCall {
        const Component* owner;
        std::string_view operation;
        Ticks due;
    };
    const RunningCall* runningCall_ = nullptr;
};

}  // namespace engine
