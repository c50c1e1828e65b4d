#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "platform/online_services.h"
#include "platform/settings.h"
#include "services/firebase_remote_config_handler.h"
#include "services/service_components.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace testing_support {

// A running engine with the online-service stand-ins of a run: settings the
// test may change before start(), a "server" file in a temporary folder,
// analytics written there, and the debug lines switched on.
class ServicesFixture : public EngineFixture {
  protected:
    ServicesFixture() {
        services::registerServiceComponents();  // for layouts that name them
        AdsController::DebugMode = true;
        settings.services.remoteServerFile = folder.path() / "server.json";
        start();
        notifications_.push_back(
            FirebaseRemoteConfigHandler::RemoteConfigFailed.add([this] { raised.push_back("failed"); }));
        notifications_.push_back(
            FirebaseRemoteConfigHandler::RemoteConfigUpdated.add([this] { raised.push_back("updated"); }));
    }
    ~ServicesFixture() override {
        FirebaseRemoteConfigHandler::RemoteConfigFailed.remove(notifications_[0]);
        FirebaseRemoteConfigHandler::RemoteConfigUpdated.remove(notifications_[1]);
        AdsController::DebugMode = false;
    }

    // (Re)makes the services from `settings`.
    void start() {
        onlineInstallation_ = {};
        online_.reset();
        settingsInstallation_ = platform::Settings::install(settings);
        online_ = std::make_unique<platform::OnlineServices>(platform::Settings::current(), folder.path());
        onlineInstallation_ = platform::OnlineServices::install(*online_);
    }
    platform::OnlineServices& online() { return *online_; }
    void serve(const std::string& json) { folder.write("server.json", json); }

    // Every log line's text, in order.
    std::vector<std::string> logTexts() const {
        std::vector<std::string> out;
        for (const auto& l : log.lines()) out.push_back(l.text);
        return out;
    }
    // The lines of `wanted` that were logged, in the order they were logged.
    std::vector<std::string> logged(const std::vector<std::string>& wanted) const {
        std::vector<std::string> out;
        for (const auto& text : logTexts())
            if (std::find(wanted.begin(), wanted.end(), text) != wanted.end()) out.push_back(text);
        return out;
    }

    TempFolder folder;
    platform::Settings settings;
    std::vector<std::string> raised;  // "failed" and "updated", as the notifications came

  private:
    platform::Settings::Installation settingsInstallation_;
    std::unique_ptr<platform::OnlineServices> online_;
    platform::OnlineServices::Installation onlineInstallation_;
    std::vector<int> notifications_;
};

}  // namespace testing_support
