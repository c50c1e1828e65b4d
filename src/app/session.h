#pragma once

#include <filesystem>
#include <memory>

#include "app/options.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/run_context.h"
#include "platform/device_services.h"
#include "platform/mediation_sdk.h"
#include "platform/online_services.h"
#include "platform/settings.h"

namespace app {

std::filesystem::path assetFolder();

// One run of the game: the engine with the saved store in the data folder,
// the log file, the transcript, the device overrides and the scene list.
class GameSession {
  public:
    explicit GameSession(const Options& options);
    ~GameSession();

    engine::Engine& engine() { return *engine_; }
    // Loads the start-up scene (position 0 of the scene list).
    void boot();
    // Runs until --seconds of game time have passed or the game quits; with no
    // --seconds, paced to real time like the game on a screen.
    int runHeadless();

  private:
    // First of all: the session starts from the launch values of every run value.
    engine::RunContext run_;
    Options options_;
    engine::Log::SinkToken fileSink_;
    engine::Log::SinkToken transcriptSink_;
    std::unique_ptr<engine::Engine> engine_;
    platform::Settings::Installation settings_;
    std::unique_ptr<platform::OnlineServices> onlineServices_;
    platform::OnlineServices::Installation onlineInstallation_;
    std::unique_ptr<platform::DeviceServices> deviceServices_;
    platform::DeviceServices::Installation deviceInstallation_;
    std::unique_ptr<platform::MediationSdk> mediationSdk_;
    platform::MediationSdk::Installation mediationInstallation_;
};

}  // namespace app
