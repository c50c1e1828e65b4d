/*
 * Holds posted calls until their frame comes and runs them from a render hook of the current
 * engine. Each post first makes sure the hook sits on that engine, which also gives engine_ its
 * value for the clock. runDue then takes out what is due and calls it in order.
 */
#include "platform/main_thread_queue.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace platform {

MainThreadQueue::~MainThreadQueue() {
    if (!hookToken_.expired() && engine_) engine_->removeHook(hookId_);
}

bool MainThreadQueue::hookedToCurrentEngine() {
    engine::Engine* current = engine::Engine::tryCurrent();
    if (!current) return false;
    if (!hookToken_.expired() && engine_ == current) return true;
    // The old engine still exists here, so its hook has to go, or it would go on running this
    // queue too.
    if (!hookToken_.expired() && engine_) engine_->removeHook(hookId_);
    // A new engine: whatever was meant for the old one goes with it.
    entries_.clear();
    auto token = std::make_shared<int>(0);
    hookToken_ = token;
    engine_ = current;
    hookId_ = current->addRenderHook([this, token] { runDue(); });
    return true;
}

void MainThreadQueue::post(int frames, std::function<void()> call) {
    if (!hookedToCurrentEngine()) {
        engine::Log::error("An online-service result arrived with no game running; it is dropped");
        return;
    }
    // Zero or a negative count becomes 1: post(0) in frame 100 is due in frame 101.
    int64_t due = engine_->clock().frameCount() + std::max(frames, 1);
    entries_.push_back({due, nextSequence_++, std::move(call)});
}

void MainThreadQueue::runDue() {
    int64_t now = engine_->clock().frameCount();
    // Due entries leave entries_ before any is called, because a call that posts grows that vector
    // and would invalidate iterators into it.
    std::vector<Entry> due;
    auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                       [now](const Entry& e) { return e.dueFrame > now; });
    std::move(split, entries_.end(), std::back_inserter(due));
    entries_.erase(split, entries_.end());
    // Calls due in the same frame run in the order they were posted.
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.dueFrame != b.dueFrame ? a.dueFrame < b.dueFrame : a.sequence < b.sequence;
    });
    // A call may post more; those wait for a later frame.
    for (auto& e : due) e.call();
}

}  // namespace platform
