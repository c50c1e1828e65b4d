#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "platform/remote_value.h"
#include "platform/task.h"
#include "services/remote_data.h"

// The game's one source of remotely switchable settings: a table of named
// values that come from the remote configuration service after a fetch and
// from each entry's default otherwise. Survives scene loads.
class FirebaseRemoteConfigHandler : public engine::Component {
    COACHLINE_COMPONENT(FirebaseRemoteConfigHandler)
  public:
    static inline engine::Ref<FirebaseRemoteConfigHandler> Instance;
    // Fresh values may be read: after a fetch and activation, and after a failed fetch.
    static inline engine::Event<> RemoteConfigUpdated;
    // A fetch failed; raised before RemoteConfigUpdated.
    static inline engine::Event<> RemoteConfigFailed;

    // The table, authored in settings (services.remoteData); an empty slot is an absent entry.
    std::vector<std::optional<remoteData>> RemoteData;
    // The defaults handed to the service at start-up; the mediation adapter adds its ad unit ids.
    std::map<std::string, std::string> dict;
    bool initialized = false;

    // The live value of the first entry with this key, trimmed and lower-cased, or "default".
    std::string GetRemoteDataValueByString(const std::string& key) const;
    std::string GetRemoteDataValueByIndex(int index) const;
    // The service's value when it knows the key; otherwise registers the
    // default, starts a fetch and returns `value` unchanged.
    std::string AddOrUpdateKey(const std::string& key, const std::string& value,
                               const std::string& defaultValue);
    // Starts the start-up sequence and returns at once.
    void InitializeFirebase_RemoteConfig(std::map<std::string, std::string> defaults);
    void CheckInitilization();
    void LoadManual_RemoteData();
    void LoadManual_DefaultData();
    static std::string GetValueByType(const platform::RemoteValue& value, remoteData::Type valueType);
    void PrintStatus(const std::string& text, bool errorLog = false) const;

    static void describe(engine::Layout<FirebaseRemoteConfigHandler>& l);

  protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine startUp();
    engine::Routine initializeSequence(std::map<std::string, std::string> defaults);
    platform::Task<> FetchDataAsync();
    static void FetchComplete(const platform::Task<>& fetch);

    int updatedSubscription_ = 0;
};
