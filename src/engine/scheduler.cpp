/*
 * Runs coroutine routines and named delayed calls against the engine's frame clock. Starting a
 * routine gives it a slot and runs it to its first wait; the awaiter then files the slot, its
 * generation and the coroutine handle in a queue, and a later frame phase resumes it. Ending a
 * routine raises the slot's generation, so entries it left behind are skipped when reached instead
 * of being searched for. Delayed calls work alike: the queue holds ids, and an id whose record is
 * gone does nothing. currentSlot_ and runningCall_ record what is executing, and both are restored
 * after nested work.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {

// Rethrows the active exception to tell its type. Nothing leaves this handler, so a failed root
// routine reaches its final suspend point, looks done to resume() and has its slot released like
// one that returned.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("A timed routine stopped on an error: ") + e.what());
    } catch (...) {
        Log::error("A timed routine stopped on an unknown error");
    }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) const {
    Engine::current().scheduler().suspendCurrent(kind, length, h);
}

void UntilAwaiter::await_suspend(std::coroutine_handle<> h) {
    Engine::current().scheduler().suspendUntil(std::move(condition), h);
}

Scheduler::Scheduler(const FrameClock& clock) : clock_(clock) {}

Scheduler::~Scheduler() {
    clear();
}

int64_t Scheduler::frame() const {
    return clock_.frameCount();
}

void Scheduler::clear() {
    // The size is read afresh on each turn because a local destructor run by kill() may start
    // another routine. The queues are emptied afterwards, so waits filed during this loop go too.
    for (uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].alive) kill(i);
    scaled_ = {};
    realtime_ = {};
    nextFrame_.clear();
    endOfFrame_.clear();
    conditions_.clear();
    calls_.clear();
    callQueue_ = {};
}

RoutineHandle Scheduler::start(Routine routine, Component& owner) {
    if (!routine.valid() || !owner.isLive()) return {};
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[slot];
    s.root = routine.release();
    s.owner = &owner;
    s.ownerRef = Ref<Component>(owner);
    s.alive = true;
    s.cancelRequested = false;
    // Made before the first run: a routine that ends without waiting raises the generation, and
    // this handle then reads as not running.
    RoutineHandle handle{slot, s.generation};
    byOwner_[&owner].push_back(slot);
    ++running_;
    resume(slot, slots_[slot].root);
    return handle;
}

// Slot 0 is never alive, so it fails here. A routine marked for cancelling also counts as ended,
// although its frame is still on the call stack.
bool Scheduler::current(uint32_t slot, uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].alive && slots_[slot].generation == generation &&
           !slots_[slot].cancelRequested;
}

bool Scheduler::isRunning(RoutineHandle handle) const {
    return current(handle.slot, handle.generation);
}

void Scheduler::resume(uint32_t slot, std::coroutine_handle<> h) {
    {
        const Slot& s = slots_[slot];
        Component* owner = s.ownerRef.get();
        if (!owner || !owner->isLive()) {
            kill(slot);
            return;
        }
    }
    // Starts can nest. If the routine in slot 1 starts one in slot 2, currentSlot_ is 2 during the
    // inner run and must return to 1, or the outer routine's next wait would be filed under slot
    // 2.
    uint32_t previous = currentSlot_;
    currentSlot_ = slot;
    slots_[slot].resuming = true;
    h.resume();
    currentSlot_ = previous;
    // The slot table may have grown while the routine ran: index again.
    Slot& s = slots_[slot];
    s.resuming = false;
    if (s.alive && (s.cancelRequested || s.root.done())) finish(slot);
}

void Scheduler::finish(uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.alive) return;
    auto root = std::exchange(s.root, {});
    // Looked up by the stored address, since ownerRef may no longer resolve when the component is
    // already gone.
    auto it = byOwner_.find(s.owner);
    if (it != byOwner_.end()) {
        auto& list = it->second;
        auto pos = std::find(list.begin(), list.end(), slot);
        if (pos != list.end()) {
            *pos = list.back();
            list.pop_back();
        }
        if (list.empty()) byOwner_.erase(it);
    }
    s.alive = false;
    s.cancelRequested = false;
    s.owner = nullptr;
    s.ownerRef.reset();
    // Invalidates old handles and queue entries. With slot 3 at generation 1, an entry for {3, 1}
    // fails current() once this becomes 2, even after the slot is reused.
    ++s.generation;
    freeSlots_.push_back(slot);
    --running_;
    // Destroying the frame runs the routine's local destructors, which may
    // start or stop routines: the slot is already released by then.
    if (root) root.destroy();
}

void Scheduler::kill(uint32_t slot) {
    if (slot == 0 || slot >= slots_.size() || !slots_[slot].alive) return;
    // A routine on the call stack (running, or inside the start of another
    // routine) must not lose its frame under it: it ends at its next wait.
    if (slots_[slot].resuming) {
        slots_[slot].cancelRequested = true;
        return;
    }
    finish(slot);
}

// The generation check keeps an old handle from ending a newer routine that took over the same
// slot.
void Scheduler::stop(RoutineHandle handle) {
    if (current(handle.slot, handle.generation)) kill(handle.slot);
}

void Scheduler::stopAll(const Component& owner) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    // A copy, because finish() edits the owner's list and erases it from the map when it runs
    // empty.
    std::vector<uint32_t> slots = it->second;
    for (uint32_t slot : slots) kill(slot);
}

// Counts stale entries too: a stopped routine's wait stays in its queue until a later pass reaches
// it.
size_t Scheduler::waitingEntries() const {
    return scaled_.size() + realtime_.size() + nextFrame_.size() + endOfFrame_.size() + conditions_.size();
}

void Scheduler::suspendCurrent(WaitKind kind, Ticks length, std::coroutine_handle<> h) {
    uint32_t slot = currentSlot_;
    if (slot == 0) {
        Log::error("A routine waited outside the scheduler; it will not resume");
        return;
    }
    uint32_t generation = slots_[slot].generation;
    switch (kind) {
        case WaitKind::Scaled:
            // The sequence number breaks ties, so waits due at the same tick resume in the order
            // they were made.
            scaled_.push({clock_.timeTicks() + length, sequence_++, slot, generation, frame(), h});
            break;
        case WaitKind::Realtime:
            realtime_.push({clock_.realtimeTicks() + length, sequence_++, slot, generation, frame(), h});
            break;
        case WaitKind::NextFrame:
            nextFrame_.push_back({slot, generation, frame(), h});
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back({slot, generation, frame(), h});
            break;
    }
}

void Scheduler::suspendUntil(std::function<bool()> condition, std::coroutine_handle<> h) {
    uint32_t slot = currentSlot_;
    if (slot == 0) {
        Log::error("A routine waited outside the scheduler; it will not resume");
        return;
    }
    conditions_.push_back({slot, slots_[slot].generation, frame(), h, std::move(condition)});
}

void Scheduler::drainTimed(TimedQueue& queue, Ticks now) {
    // Entries made during this frame wait at least until the next one, even
    // for a wait of zero seconds.
    std::vector<TimedWait> deferred;
    // Deferred entries stay out of the queue until the loop ends, or the same top would come up
    // forever. They return with their old sequence, which keeps their place among equal due times.
    while (!queue.empty() && queue.top().due <= now) {
        TimedWait w = queue.top();
        queue.pop();
        if (!current(w.slot, w.generation)) continue;
        if (w.frame >= frame()) {
            deferred.push_back(w);
            continue;
        }
        resume(w.slot, w.handle);
    }
    for (const auto& w : deferred) queue.push(w);
}

void Scheduler::resumeDue() {
    int64_t now = frame();
    if (!nextFrame_.empty()) {
        std::vector<FrameWait> due;
        std::vector<FrameWait> later;
        for (const auto& w : nextFrame_) (w.frame < now ? due : later).push_back(w);
        // Stored before the due routines run, because they may add new waits to nextFrame_ that a
        // later assignment would wipe.
        nextFrame_ = std::move(later);
        for (const auto& w : due)
            if (current(w.slot, w.generation)) resume(w.slot, w.handle);
    }
    drainTimed(scaled_, clock_.timeTicks());
    drainTimed(realtime_, clock_.realtimeTicks());
    if (!conditions_.empty()) {
        std::vector<ConditionWait> pending = std::move(conditions_);
        conditions_.clear();
        std::vector<ConditionWait> keep;
        for (auto& w : pending) {
            if (!current(w.slot, w.generation)) continue;
            bool ready = false;
            // The condition is not evaluated in the frame its wait began; after that it is asked
            // once per pass until it holds.
            if (w.frame < now) {
                try {
                    ready = w.condition();
                } catch (const std::exception& e) {
                    Log::error(std::string("A routine's wait condition failed: ") + e.what());
                    kill(w.slot);
                    continue;
                }
            }
            if (ready) {
                resume(w.slot, w.handle);
            } else {
                keep.push_back(std::move(w));
            }
        }
        // Conditions added while resuming stay behind the older ones.
        for (auto& w : conditions_) keep.push_back(std::move(w));
        conditions_ = std::move(keep);
    }
}

void Scheduler::resumeEndOfFrame() {
    if (endOfFrame_.empty()) return;
    // Taken out first, so a routine that waits for the end of the frame again joins the fresh list
    // and runs on the next call, not in this loop.
    std::vector<FrameWait> due = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (const auto& w : due)
        if (current(w.slot, w.generation)) resume(w.slot, w.handle);
}

void Scheduler::invoke(Component& owner, std::string operation, Ticks delay, Ticks repeat) {
    if (!owner.isLive()) return;
    Ticks from = clock_.timeTicks();
    // A call that reschedules itself counts from when it was due. Due at tick 100, run at 107 and
    // asking for a delay of 50, it lands on 150; any other operation would land on 157.
    if (runningCall_ && runningCall_->owner == &owner && runningCall_->operation == operation)
        from = runningCall_->due;
    uint64_t id = nextCallId_++;
    calls_.emplace(id, DelayedCall{Ref<Component>(owner), &owner, std::move(operation), repeat, frame()});
    callQueue_.push({from + std::max(Ticks{0}, delay), id});
}

// Erases only the records. Their queue entries stay until due, and runDueInvokes() drops them when
// the id is not found.
void Scheduler::cancelInvokes(const Component& owner, std::string_view operation) {
    std::erase_if(calls_, [&](const auto& entry) {
        return entry.second.ownerKey == &owner && (operation.empty() || entry.second.operation == operation);
    });
}

bool Scheduler::isInvoking(const Component& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const auto& entry) {
        return entry.second.ownerKey == &owner && (operation.empty() || entry.second.operation == operation);
    });
}

void Scheduler::runDueInvokes() {
    const Ticks now = clock_.timeTicks();
    // The shortest repeat: a repeat of 0 would run its call every frame, forever.
    constexpr Ticks kShortestRepeat = std::chrono::duration_cast<Ticks>(std::chrono::milliseconds(1));
    std::vector<InvokeDue> deferred;
    // A repeating record keeps its first frame number, so missed beats are caught up in one pass:
    // due at 100 with a repeat of 10 and now at 135, it runs for 100, 110, 120 and 130, then waits
    // for 140. The due time must therefore advance on each turn for the loop to end.
    while (!callQueue_.empty() && callQueue_.top().due <= now) {
        InvokeDue due = callQueue_.top();
        callQueue_.pop();
        auto it = calls_.find(due.id);
        if (it == calls_.end()) continue;
        if (it->second.frame >= frame()) {
            deferred.push_back(due);
            continue;
        }
        Component* owner = it->second.owner.get();
        if (!owner || !owner->isLive()) {
            calls_.erase(it);
            continue;
        }
        // Copied because the call may cancel itself and erase the record, while runningCall_ still
        // views this text.
        std::string operation = it->second.operation;
        const Ticks repeat = it->second.repeat;
        // A one-shot is removed before it runs, so inside the call isInvoking() reports it only if
        // it has been scheduled again.
        if (repeat.count() < 0) calls_.erase(it);
        const RunningCall running{owner, operation, due.due};
        const RunningCall* outer = std::exchange(runningCall_, &running);
        owner->callOperation(operation);
        runningCall_ = outer;
        // The call may have cancelled itself or destroyed its owner.
        if (repeat.count() >= 0 && calls_.count(due.id))
            callQueue_.push({due.due + std::max(repeat, kShortestRepeat), due.id});
    }
    for (const auto& d : deferred) callQueue_.push(d);
}

}  // namespace engine
