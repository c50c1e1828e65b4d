#pragma once

#include "engine/atomic_event.h"
#include "engine/game_object.h"
#include "platform/dependency_status.h"
#include "platform/task.h"

// Checks once per launch that the online services platform can work on this
// device, switches analytics collection on when it can, and lets the remote
// configuration start-up wait for the check.
class FireBaseInitializer : public engine::Component {
    COACHLINE_COMPONENT(FireBaseInitializer)
  public:
    static inline engine::Ref<FireBaseInitializer> Instance;
    // Raised once, when the check succeeds.
    static inline engine::AtomicEvent<> OnFirebaseInitialized;

    bool FirebaseInitialized = false;
    platform::DependencyStatus _dependencyStatus = platform::DependencyStatus::UnavailableOther;
    platform::Task<> _initializeTask;

    // The live initializer's check, or a completed task when no check was
    // started. It ends when the check ends, whatever its outcome.
    static platform::Task<> WaitForFirebaseInitializedAsync();

  protected:
    void awake() override;

  private:
    platform::Task<> InitializeFirebaseAsync();
};
