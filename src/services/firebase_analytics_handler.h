#pragma once

#include <string>
#include <vector>

#include "engine/game_object.h"

// A thin wrapper for sending analytics events; it sends nothing until
// InitializeFirebase_Analytics has run (nothing in the game calls it at start).
class FirebaseAnalyticsHandler : public engine::Component {
    COACHLINE_COMPONENT(FirebaseAnalyticsHandler)
  public:
    static inline engine::Ref<FirebaseAnalyticsHandler> Instance;

    bool isInitialized = false;

    void InitializeFirebase_Analytics();
    void LogFirebaseEvent(const std::string& eventName);
    void LogFirebaseEvent(const std::string& eventName, const std::string& parameterName,
                          const std::string& parameterValue);
    // Pairs the two lists by position for the first `totalParameters` pairs.
    void LogFirebaseEvent_Group(const std::string& eventName, int totalParameters,
                                const std::vector<std::string>& parameterName,
                                const std::vector<std::string>& parameterValue);
    void PrintStatus(const std::string& text, bool errorLog = false) const;

    static void describe(engine::Layout<FirebaseAnalyticsHandler>& l);

  protected:
    void awake() override;

  private:
    void logEventName(std::string eventName) { LogFirebaseEvent(eventName); }
};
