#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device.h"
#include "platform/dependency_status.h"
#include "platform/mediation_settings.h"

namespace platform {

// The three alternate ad unit ids of one full-screen ad format, per platform.
struct AdUnitIds {
    std::vector<std::string> android;
    std::vector<std::string> ios;
};

// One banner slot's ad unit ids.
struct BannerSlotIds {
    std::string android;
    std::string ios;
};

struct AdsSettings {
    std::string sdkKey;  // a secret of the deployment: never logged
    bool testMode = false;
    std::vector<BannerSlotIds> banners;
    AdUnitIds interstitial;
    AdUnitIds rewarded;
    AdUnitIds rewardedInterstitial;
    AdUnitIds appOpen;
    MediationSettings mediation;  // the mediation SDK stand-in's outcomes
};

struct LinkSettings {
    std::string privacyPolicy;
    std::string store;          // this game's store page
    std::string developerPage;  // the maker's page in the store
    std::string otherGame;      // the store page of another game of the maker
    std::string share;          // the link sent with the share text
};

struct DebugSettings {
    bool adsDebugMode = false;  // AdsController.DebugMode: the ads' and services' progress lines
};

// Overrides of the device readings; empty means the machine's own.
struct DeviceSettings {
    std::optional<int> memoryMB;
    std::optional<bool> online;
    std::optional<engine::Platform> platform;
    std::optional<std::string> applicationVersion;
};

enum class RemoteEntryType { String = 0, Number = 1, Bool = 2 };

// One entry of the authored remote settings table.
struct AuthoredRemoteEntry {
    std::string key;
    std::string value;
    std::string defaultvalue;
    RemoteEntryType valueType = RemoteEntryType::String;
};

// The online-service stand-ins' outcomes and the authored remote table.
struct ServiceSettings {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    std::string dependencyCheckError;  // not empty: the check throws this message
    int dependencyCheckFrames = 2;
    std::filesystem::path remoteServerFile;                      // the remote configuration "server"
    std::vector<std::optional<AuthoredRemoteEntry>> remoteData;  // null entries are absent ones
};

// The game's settings document: defaults in assets/settings.json, then the
// user's file, then --settings FILE, each overriding the one before key by
// key (a list replaces the whole list). Read once at start.
struct Settings {
    AdsSettings ads;
    LinkSettings links;
    DebugSettings debug;
    DeviceSettings device;
    ServiceSettings services;

    // The settings of this run, or the built-in defaults when none are installed (as in most tests).
    static const Settings& current();

    // Makes a copy current while the installation lives; the one before comes back after.
    class Installation {
      public:
        Installation() = default;
        explicit Installation(const Settings& settings);
        Installation(Installation&& other) noexcept;
        Installation& operator=(Installation&& other) noexcept;
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
        ~Installation();

      private:
        void release();
        std::unique_ptr<Settings> settings_;
    };
    [[nodiscard]] static Installation install(const Settings& settings) { return Installation(settings); }
};

struct SettingsFile {
    std::filesystem::path path;
    bool mustExist = true;  // the user's own file may be missing without a word
};

// $XDG_CONFIG_HOME/coachline/settings.json, or ~/.config/coachline/settings.json.
std::filesystem::path userSettingsFile();
// The files of a run, in the order they apply.
std::vector<SettingsFile> settingsFiles(const std::filesystem::path& assetFolder,
                                        const std::optional<std::filesystem::path>& commandLineFile);

// Reads the files in order. A file that cannot be read or parsed, a key of
// the wrong type and an unknown key each give one line naming the file and
// the key; the value from before that file stays in force.
Settings loadSettings(const std::vector<SettingsFile>& files);
// Applies one document to `settings`; relative paths in it are taken from `file`'s folder.
void applySettingsText(Settings& settings, const std::string& text, const std::filesystem::path& file);

// Sets the device overrides that the settings name.
void applyDeviceSettings(const DeviceSettings& device, engine::DeviceInfo& info);

}  // namespace platform
