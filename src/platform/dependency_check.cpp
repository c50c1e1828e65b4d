/*
 * Answers a dependency check with the configured outcome, posted to a queue with the set number of
 * frames. The caller gets the task at once, and the posted callback completes or fails it.
 */
#include "platform/dependency_check.h"

#include "engine/engine.h"

namespace platform {

namespace {
void transcribe(const std::string& text) {
    if (auto* e = engine::Engine::tryCurrent()) e->transcript().add("dependencies", text);
}
}  // namespace

Task<DependencyStatus> DependencyCheck::checkAndFixDependenciesAsync() {
    TaskSource<DependencyStatus> source;
    transcribe("check requested");
    queue_.post(outcome_.frames, [this, source]() mutable {
        if (!outcome_.error.empty()) {
            transcribe("check failed: " + outcome_.error);
            source.fail(outcome_.error);
            return;
        }
        // Set before completing the task, so whoever reacts to it finds usable() up to date. A
        // failed check leaves the earlier status.
        lastStatus_ = outcome_.status;
        transcribe("status " + dependencyStatusName(outcome_.status));
        source.complete(outcome_.status);
    });
    return source.task();
}

}  // namespace platform
