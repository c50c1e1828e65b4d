/*
 * Takes the remote configuration service through defaults, fetch and activation, and keeps a table
 * of entries copied from settings. On start a handler waits for the dependency check if there is
 * an initializer, then hands over dict and fetches. A finished activation or a failed fetch raises
 * RemoteConfigUpdated, which each enabled handler answers with LoadManual_RemoteData; an exception
 * on the way leads to LoadManual_DefaultData instead. The two events are static, so all handlers
 * share them.
 */
#include "services/firebase_remote_config_handler.h"
#include "engine/run_context.h"

#include <algorithm>
#include <chrono>

#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "engine/wall_clock.h"
#include "platform/online_services.h"
#include "platform/settings.h"
#include "services/fire_base_initializer.h"
#include "services/print_status.h"

namespace {

platform::RemoteConfigService& remote() {
    return platform::OnlineServices::current().remoteConfig();
}

// Copies the settings entries slot by slot. An absent entry becomes an empty optional instead of
// being dropped, so a position in settings stays the same position in RemoteData. The cast carries
// valueType over by its number, so the numbering on both sides must agree.
std::vector<std::optional<remoteData>> authoredTable() {
    std::vector<std::optional<remoteData>> table;
    for (const auto& authored : platform::Settings::current().services.remoteData) {
        if (!authored) {
            table.emplace_back();
            continue;
        }
        table.push_back(remoteData{authored->key, authored->value, authored->defaultvalue,
                                   static_cast<remoteData::Type>(authored->valueType)});
    }
    return table;
}

}  // namespace

void FirebaseRemoteConfigHandler::describe(engine::Layout<FirebaseRemoteConfigHandler>& l) {
    l.op("CheckInitilization", &FirebaseRemoteConfigHandler::CheckInitilization);
    l.op("LoadManual_RemoteData", &FirebaseRemoteConfigHandler::LoadManual_RemoteData);
    l.op("LoadManual_DefaultData", &FirebaseRemoteConfigHandler::LoadManual_DefaultData);
}

void FirebaseRemoteConfigHandler::awake() {
    // A later handler leaves the first one in place.
    if (!Instance) Instance = *this;
    // A handler that did not become Instance still fills a table of its own.
    RemoteData = authoredTable();
    PrintStatus("FirebaseRemoteConfigHandler Awake called");
}

void FirebaseRemoteConfigHandler::start() {
    // Moving the object out of its scene is done here rather than on waking,
    // while the scene is not walking its objects.
    if (!object().parent()) engine::Engine::current().scenes().markPersistent(object());
    startRoutine(startUp());
}

void FirebaseRemoteConfigHandler::onEnable() {
    // The id is kept so that onDisable removes this very subscription; without that, a handler
    // switched off and on again would load its table twice for one event.
    updatedSubscription_ = RemoteConfigUpdated.add(*this, [this] { LoadManual_RemoteData(); });
}

void FirebaseRemoteConfigHandler::onDisable() {
    RemoteConfigUpdated.remove(updatedSubscription_);
    updatedSubscription_ = 0;
}

engine::Routine FirebaseRemoteConfigHandler::startUp() {
    // The wait ends whether or not the dependencies resolved; a check that
    // threw ends this routine with its error, and nothing is fetched.
    if (FireBaseInitializer::Instance) co_await FireBaseInitializer::WaitForFirebaseInitializedAsync();
    // dict is copied here, after the wait, so defaults added to it while the check was running are
    // still included.
    InitializeFirebase_RemoteConfig(dict);
    PrintStatus("FirebaseRemoteConfigHandler Start called");
}

void FirebaseRemoteConfigHandler::CheckInitilization() {
    InitializeFirebase_RemoteConfig(dict);
}

void FirebaseRemoteConfigHandler::InitializeFirebase_RemoteConfig(
    std::map<std::string, std::string> defaults) {
    startRoutine(initializeSequence(std::move(defaults)));
}

engine::Routine FirebaseRemoteConfigHandler::initializeSequence(std::map<std::string, std::string> defaults) {
    // Makes a repeat call harmless once a sequence has succeeded. The flag is set only at the end,
    // so a call made while the first sequence is still fetching runs the steps again.
    if (initialized) co_return;
    std::string failure;
    try {
        co_await remote().setDefaultsAsync(std::move(defaults));
        // A canceled or faulted fetch is reported by FetchComplete without throwing, so it does
        // not by itself lead to the catch block. The initialized flag therefore tells that the
        // sequence ran to its end, not that fresh values arrived.
        co_await FetchDataAsync();
        initialized = true;
        PrintStatus("Firebase RemoteConfig initialized successfully.");
        co_return;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    LoadManual_DefaultData();
    PrintStatus("Remote Config Init Failed: " + failure + " So loading manual", true);
}

platform::Task<> FirebaseRemoteConfigHandler::FetchDataAsync() {
    PrintStatus("Fetching data...");
    platform::TaskSource<> done;
    remote().fetchAsync(std::chrono::seconds(0)).then([done](const platform::Task<>& fetch) mutable {
        try {
            FetchComplete(fetch);
            // The activation started by FetchComplete may still be running at this point, so code
            // that needs fresh values should listen to RemoteConfigUpdated rather than rely on
            // this task.
            done.complete();
        } catch (const std::exception& e) {
            // Without this the task would stay unsettled after an exception and initializeSequence
            // would wait on it for good; failing it leads to the manual defaults.
            done.fail(e.what());
        }
    });
    return done.task();
}

void FirebaseRemoteConfigHandler::FetchComplete(const platform::Task<>& fetch) {
    if (fetch.isCanceled())
        services::PrintStatus("Fetch canceled.");
    else if (fetch.isFaulted())
        services::PrintStatus("Fetch encountered an error.", true);
    else
        services::PrintStatus("Fetch completed successfully!");

    auto& service = remote();
    const platform::FetchInfo& info = service.info();
    // The task's own outcome was only printed above; the service's last fetch status decides what
    // happens next. Pending raises no event, and Failure raises both, so the table is loaded even
    // without a new fetch.
    switch (info.lastFetchStatus) {
        case platform::LastFetchStatus::Pending:
            services::PrintStatus("Latest Fetch call still pending");
            return;
        case platform::LastFetchStatus::Failure:
            RemoteConfigFailed();
            if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled)
                services::PrintStatus("Fetch throttled until " +
                                      engine::WallClock::formatLocal(info.throttledEndTime));
            else
                services::PrintStatus("Fetch failed for unknown reason", true);
            RemoteConfigUpdated();
            return;
        case platform::LastFetchStatus::Success:
            // Fetched values take effect only once activated, so the event is raised from the
            // callback and not right after the call. The callback does not look at the
            // activation's result, so listeners are told even when nothing new was activated.
            service.activateAsync().then([&service](const platform::Task<bool>&) {
                services::PrintStatus("Remote data loaded and ready (last fetch time " +
                                      engine::WallClock::formatLocal(service.info().fetchTime) + ").");
                RemoteConfigUpdated();
            });
            return;
    }
}

std::string FirebaseRemoteConfigHandler::AddOrUpdateKey(const std::string& key, const std::string& value,
                                                        const std::string& defaultValue) {
    auto& service = remote();
    auto keys = service.keys();
    // A key the service knows wins: its current text is returned, and both value and defaultValue
    // are ignored.
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
        std::string text = service.getValue(key).text();
        PrintStatus("Already have this key: " + key);
        return text;
    }
    service.setDefaultsAsync({{key, defaultValue}});  // not waited for
    // The caller gets its own value back at once while fetch and activation go on, so the lambdas
    // hold a copy of key. A failed fetch ends here without a message. This path does not raise
    // RemoteConfigUpdated, so it does not reload the handlers' tables.
    service.fetchAsync(std::chrono::seconds(0)).then([&service, key](const platform::Task<>& fetch) {
        if (!fetch.succeeded()) return;
        service.activateAsync().then([key](const platform::Task<bool>&) {
            services::PrintStatus("Key added to Remote Config: " + key);
        });
    });
    return value;
}

void FirebaseRemoteConfigHandler::PrintStatus(const std::string& text, bool errorLog) const {
    services::PrintStatus(text, errorLog);
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(FirebaseRemoteConfigHandler::Instance);
COACHLINE_RUN_VALUE(FirebaseRemoteConfigHandler::RemoteConfigUpdated);
COACHLINE_RUN_VALUE(FirebaseRemoteConfigHandler::RemoteConfigFailed);
