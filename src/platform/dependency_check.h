#pragma once

#include <optional>
#include <string>

#include "platform/dependency_status.h"
#include "platform/main_thread_queue.h"
#include "platform/task.h"

namespace platform {

// The online services platform's check of its dependencies on the device.
// The status it reports, or the error it throws, and how many frames it
// takes are set in settings (services.dependencyStatus,
// services.dependencyCheckError, services.dependencyCheckFrames).
class DependencyCheck {
  public:
    struct Outcome {
        DependencyStatus status = DependencyStatus::Available;
        std::string error;  // not empty: the check throws
        int frames = 2;
    };
    DependencyCheck(MainThreadQueue& queue, Outcome outcome) : queue_(queue), outcome_(std::move(outcome)) {}

    Task<DependencyStatus> checkAndFixDependenciesAsync();

    // The platform refuses work once a check has found it unusable.
    bool usable() const { return !lastStatus_ || *lastStatus_ == DependencyStatus::Available; }
    std::optional<DependencyStatus> lastStatus() const { return lastStatus_; }

  private:
    MainThreadQueue& queue_;
    Outcome outcome_;
    std::optional<DependencyStatus> lastStatus_;
};

}  // namespace platform
