/*
 * Keeps one live component, starts the dependency check as it wakes and hands the resulting task
 * to whoever must wait for it. A passing check turns analytics collection on, sets the flag and
 * raises the event before the task completes. A check that ends with another status still
 * completes the task, while a check that itself fails makes the task fail.
 */
#include "services/fire_base_initializer.h"
#include "engine/run_context.h"

#include "engine/log.h"
#include "platform/online_services.h"

platform::Task<> FireBaseInitializer::WaitForFirebaseInitializedAsync() {
    if (auto* live = Instance.get()) return live->_initializeTask;
    return platform::Task<>::completed();
}

void FireBaseInitializer::awake() {
    // A duplicate destroys its object before starting a check, so Instance and its task stay those
    // of the first.
    if (Instance && Instance.get() != this) {
        object().destroy();
        return;
    }
    Instance = *this;
    _initializeTask = InitializeFirebaseAsync();
}

platform::Task<> FireBaseInitializer::InitializeFirebaseAsync() {
    platform::TaskSource<> done;
    auto& online = platform::OnlineServices::current();
    // Not a routine of this component: a check already started runs to its
    // end and releases its waiters even if this object goes away meanwhile.
    online.dependencies().checkAndFixDependenciesAsync().then(
        [self = engine::Ref<FireBaseInitializer>(*this), done,
         &online](const platform::Task<platform::DependencyStatus>& check) mutable {
            if (!check.succeeded()) {
                done.fail(check.error());
                return;
            }
            auto status = check.result();
            if (auto* me = self.get()) me->_dependencyStatus = status;
            if (status != platform::DependencyStatus::Available) {
                engine::Log::error("[Firebase] Could not resolve dependencies: " +
                                   platform::dependencyStatusName(status));
                // Completes rather than fails, so waiters go on after unresolved dependencies too;
                // the outcome has to be read from _dependencyStatus or FirebaseInitialized.
                done.complete();
                return;
            }
            online.analytics().setAnalyticsCollectionEnabled(true);
            if (auto* me = self.get()) me->FirebaseInitialized = true;
            engine::Log::info("[Firebase] Initialized successfully.");
            OnFirebaseInitialized();
            done.complete();
        });
    return done.task();
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(FireBaseInitializer::Instance);
COACHLINE_RUN_VALUE(FireBaseInitializer::OnFirebaseInitialized);
