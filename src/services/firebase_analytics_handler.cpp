/*
 * Forwards events to the analytics service behind the isInitialized gate.
 * InitializeFirebase_Analytics must run first on the same component; until then a log call returns
 * silently and its event is dropped, not queued. The layout can trigger the initialization and the
 * event that has only a name, while events with parameters are sent from code.
 */
#include "services/firebase_analytics_handler.h"
#include "engine/run_context.h"

#include <algorithm>
#include <chrono>

#include "engine/log.h"
#include "platform/online_services.h"
#include "services/print_status.h"

namespace {
platform::Analytics& analytics() {
    return platform::OnlineServices::current().analytics();
}
}  // namespace

void FirebaseAnalyticsHandler::describe(engine::Layout<FirebaseAnalyticsHandler>& l) {
    l.op("InitializeFirebase_Analytics", &FirebaseAnalyticsHandler::InitializeFirebase_Analytics);
    // LogFirebaseEvent is overloaded, so its bare address would be ambiguous here; logEventName
    // gives the op a single target.
    l.op("LogFirebaseEvent", &FirebaseAnalyticsHandler::logEventName);
}

void FirebaseAnalyticsHandler::awake() {
    if (Instance && Instance.get() != this) {
        destroy();
        return;
    }
    Instance = *this;
}

void FirebaseAnalyticsHandler::InitializeFirebase_Analytics() {
    PrintStatus("Enabling data collection.");
    analytics().setAnalyticsCollectionEnabled(true);
    PrintStatus("Set user properties.");
    analytics().setUserProperty("sign_up_method", "Google");
    // After half an hour without activity the service counts a new visit.
    analytics().setSessionTimeoutDuration(std::chrono::minutes(30));
    // Set last, so no event passes the gate before collection, the user property and the session
    // timeout have been handed over.
    isInitialized = true;
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName) {
    if (!isInitialized) return;
    analytics().logEvent(eventName);
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName,
                                                const std::string& parameterName,
                                                const std::string& parameterValue) {
    if (!isInitialized) return;
    analytics().logEvent(eventName, parameterName, parameterValue);
}

void FirebaseAnalyticsHandler::LogFirebaseEvent_Group(const std::string& eventName, int totalParameters,
                                                      const std::vector<std::string>& parameterName,
                                                      const std::vector<std::string>& parameterValue) {
    if (!isInitialized) return;
    // The shorter list sets the limit, which keeps both index reads in the loop below in range.
    const int available = static_cast<int>(std::min(parameterName.size(), parameterValue.size()));
    // A negative total becomes 0. With 3 names, 2 values and a total of 5, available is 2 and so
    // is count; the difference from 5 is logged and two pairs are sent.
    int count = std::clamp(totalParameters, 0, available);
    if (count != totalParameters) {
        // More pairs asked for than the lists hold: send the pairs that exist.
        engine::Log::error("LogFirebaseEvent_Group: event \"" + eventName + "\" asks for " +
                           std::to_string(totalParameters) + " parameters but has " +
                           std::to_string(parameterName.size()) + " names and " +
                           std::to_string(parameterValue.size()) + " values; sending " +
                           std::to_string(count));
    }
    std::vector<platform::AnalyticsParameter> parameters;
    for (int i = 0; i < count; ++i)
        parameters.push_back({parameterName[static_cast<size_t>(i)], parameterValue[static_cast<size_t>(i)]});
    // With a count of 0 the event still goes out, with an empty parameter list.
    analytics().logEvent(eventName, parameters);
}

void FirebaseAnalyticsHandler::PrintStatus(const std::string& text, bool errorLog) const {
    services::PrintStatus(text, errorLog);
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(FirebaseAnalyticsHandler::Instance);
