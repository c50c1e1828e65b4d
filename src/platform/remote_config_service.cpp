/*
 * Plays the part of a remote configuration service, taking its answers from a server file. Each
 * asynchronous call returns a task at once and settles it later from the main-thread queue. Values
 * pass through two stages: a successful fetch puts them in fetched_, and activation moves them to
 * active_, where getValue() can see them, ahead of the defaults. Queued work captures this, so the
 * service must outlive what it has posted.
 */
#include "platform/remote_config_service.h"

#include <set>

#include "engine/engine.h"
#include "engine/wall_clock.h"

namespace platform {

namespace {

void transcribe(const std::string& text) {
    if (auto* e = engine::Engine::tryCurrent()) e->transcript().add("remote-config", text);
}

FetchInfo::TimePoint wallNow() {
    auto* e = engine::Engine::tryCurrent();
    return e ? e->wallClock().now() : std::chrono::system_clock::now();
}

// With no engine running, the device counts as online.
bool deviceOnline() {
    auto* e = engine::Engine::tryCurrent();
    return !e || e->device().online();
}

std::string count(size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

RemoteConfigService::RemoteConfigService(MainThreadQueue& queue, const DependencyCheck& dependencies,
                                         std::filesystem::path serverFile)
    : queue_(queue), dependencies_(dependencies), serverFile_(std::move(serverFile)) {}

std::string RemoteConfigService::unusableMessage() const {
    // Until a dependency check has left a status, the message names UnavailableOther.
    auto status = dependencies_.lastStatus().value_or(DependencyStatus::UnavailableOther);
    return "The online services are not available on this device (dependency status " +
           dependencyStatusName(status) + ")";
}

// On true the caller must return its task at once, as the failure is already queued. The message
// is built now, so it names the status at the time of the call.
bool RemoteConfigService::refuse(TaskSource<>& source) {
    if (dependencies_.usable()) return false;
    queue_.post(1, [source, message = unusableMessage()]() mutable { source.fail(message); });
    return true;
}

Task<> RemoteConfigService::setDefaultsAsync(RemoteDefaults defaults) {
    TaskSource<> source;
    if (refuse(source)) return source.task();
    queue_.post(1, [this, source, defaults = std::move(defaults)]() mutable {
        // Defaults are merged: a repeated key takes the new value, and keys set earlier but absent
        // here stay.
        for (auto& [key, value] : defaults) defaults_[key] = value;
        transcribe("defaults set: " + count(defaults.size(), "key"));
        source.complete();
    });
    return source.task();
}

RemoteConfigService::PlannedFetch RemoteConfigService::planFetch() {
    PlannedFetch plan;
    // The index advances for offline and throttled requests too, but not for those that
    // fetchAsync() refuses or answers from the cache.
    int index = fetchesRequested_++;
    if (!deviceOnline()) {
        plan.outcome.status = LastFetchStatus::Failure;
        plan.outcome.failureReason = FetchFailureReason::Error;
        return plan;
    }
    if (info_.lastFetchStatus == LastFetchStatus::Failure &&
        info_.lastFetchFailureReason == FetchFailureReason::Throttled && wallNow() < info_.throttledEndTime) {
        // Still shut from an earlier throttled fetch: the server is not asked.
        plan.outcome.status = LastFetchStatus::Failure;
        plan.outcome.failureReason = FetchFailureReason::Throttled;
        // Tells finishFetch() to leave the end time alone. If a fetch is throttled for 60 s at
        // 12:00:00, a retry at 12:00:30 fails but the end stays 12:01:00.
        plan.throttleAlreadyRunning = true;
        return plan;
    }
    // The file is read again for each fetch that gets this far, so an edit to it takes effect
    // without a restart.
    auto server = readRemoteServerFile(serverFile_);
    if (!server) {
        plan.outcome.status = LastFetchStatus::Failure;
        plan.outcome.failureReason = FetchFailureReason::Error;
        return plan;
    }
    plan.outcome = server->outcomeOfFetch(index);
    plan.values = std::move(server->values);
    return plan;
}

Task<> RemoteConfigService::fetchAsync(std::chrono::seconds maximumCacheAge) {
    TaskSource<> source;
    transcribe("fetch requested (maximum cache age " + std::to_string(maximumCacheAge.count()) + " s)");
    if (refuse(source)) return source.task();
    // An age of 0 skips the cache. With 60 s and a success at 100 s, a request at 159 s is
    // answered from the cache and one at 160 s asks the server. A cached answer leaves fetched_
    // and fetchTime as they were.
    if (maximumCacheAge.count() > 0 && lastSuccess_ && wallNow() - *lastSuccess_ < maximumCacheAge) {
        queue_.post(1, [this, source]() mutable {
            info_.lastFetchStatus = LastFetchStatus::Success;
            transcribe("fetch Success (from the cache)");
            source.complete();
        });
        return source.task();
    }
    // The outcome is settled at the request, but info_ and fetched_ change only when finishFetch()
    // runs, latencyFrames later.
    PlannedFetch plan = planFetch();
    // Copied out first, because plan is moved into the callback in the same call that takes the
    // latency.
    int latency = plan.outcome.latencyFrames;
    queue_.post(latency, [this, source, plan = std::move(plan)]() mutable { finishFetch(plan, source); });
    return source.task();
}

void RemoteConfigService::finishFetch(const PlannedFetch& plan, TaskSource<>& source) {
    const FetchOutcome& o = plan.outcome;
    // The time of landing, not of the request, so the cache age and a new throttle both count from
    // here.
    auto now = wallNow();
    std::string line = std::string("fetch ") + lastFetchStatusName(o.status);
    info_.lastFetchStatus = o.status;
    switch (o.status) {
        case LastFetchStatus::Success:
            // Replaces fetched values still waiting for activation; active_ is untouched.
            fetched_ = plan.values;
            info_.fetchTime = now;
            lastSuccess_ = now;
            line += ": " + count(plan.values.size(), "value");
            break;
        case LastFetchStatus::Failure:
            info_.lastFetchFailureReason = o.failureReason;
            if (o.failureReason == FetchFailureReason::Throttled && !plan.throttleAlreadyRunning)
                info_.throttledEndTime =
                    now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(o.throttleSeconds));
            line += std::string(" (") + fetchFailureReasonName(o.failureReason);
            if (o.failureReason == FetchFailureReason::Throttled)
                line += " until " + engine::WallClock::formatLocal(info_.throttledEndTime);
            line += ")";
            break;
        case LastFetchStatus::Pending:
            break;
    }
    if (o.canceled) line += ", canceled";
    transcribe(line);
    // Cancellation decides how the task ends, whatever the status, yet the status and values
    // recorded above are kept.
    if (o.canceled)
        source.cancel();
    else if (o.status == LastFetchStatus::Failure)
        source.fail(o.failureReason == FetchFailureReason::Throttled ? "The fetch was throttled"
                                                                     : "The fetch failed");
    else
        source.complete();
}

Task<bool> RemoteConfigService::activateAsync() {
    TaskSource<bool> source;
    // refuse() takes a source without a result, so the same refusal is written out for the bool
    // task.
    if (!dependencies_.usable()) {
        queue_.post(1, [source, message = unusableMessage()]() mutable { source.fail(message); });
        return source.task();
    }
    queue_.post(1, [this, source]() mutable {
        // Tested when the callback runs, so a fetch that lands between the call and this point is
        // included.
        bool changed = fetched_.has_value();
        if (changed) {
            // The active set is replaced whole: a key absent from the new values falls back to its
            // default.
            active_ = std::move(*fetched_);
            // A moved-from optional still holds a value; without the reset the next activation
            // would report a change again.
            fetched_.reset();
            transcribe("activated: " + count(active_.size(), "value"));
        } else {
            transcribe("activated: nothing new");
        }
        source.complete(changed);
    });
    return source.task();
}

std::vector<std::string> RemoteConfigService::keys() const {
    // The set merges keys found in both maps and returns them sorted.
    std::set<std::string> all;
    for (const auto& [key, value] : active_) all.insert(key);
    for (const auto& [key, value] : defaults_) all.insert(key);
    return {all.begin(), all.end()};
}

RemoteValue RemoteConfigService::getValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {};
}

}  // namespace platform
