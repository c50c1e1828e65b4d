/*
 * Gathers a run's settings from a list of files and makes them reachable everywhere through
 * Settings::current. settingsFiles fixes the order, loadSettings applies each file over the values
 * so far, and an Installation then puts a copy on a shared stack whose last entry is current. The
 * stack holds bare pointers, so each Installation must take its own out before the copy is freed.
 */
#include "platform/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace platform {

namespace {
// Installations in the order they were made; the last is current. Ending
// one takes it out wherever it stands, so they may end in any order.
std::vector<const Settings*>& installed() {
    static std::vector<const Settings*> stack;
    return stack;
}
}  // namespace

const Settings& Settings::current() {
    static const Settings builtIn;
    return installed().empty() ? builtIn : *installed().back();
}

// The copy lives on the heap so that its address, which the stack holds, stays the same when the
// Installation is moved.
Settings::Installation::Installation(const Settings& settings)
    : settings_(std::make_unique<Settings>(settings)) {
    installed().push_back(settings_.get());
}

Settings::Installation::Installation(Installation&& other) noexcept : settings_(std::move(other.settings_)) {}

// In `a = Settings::install(s)` the new copy is already on the stack when the old one is taken
// out, so the new one stays current throughout.
Settings::Installation& Settings::Installation::operator=(Installation&& other) noexcept {
    if (this != &other) {
        release();
        settings_ = std::move(other.settings_);
    }
    return *this;
}

Settings::Installation::~Installation() {
    release();
}

// Erasing comes before the reset because the pointer is needed to find the entry. A moved-from
// Installation holds null and does nothing here.
void Settings::Installation::release() {
    if (settings_) std::erase(installed(), settings_.get());
    settings_.reset();
}

std::filesystem::path userSettingsFile() {
    std::filesystem::path folder;
    // A variable that is set but empty counts as unset.
    if (const char* v = std::getenv("XDG_CONFIG_HOME"); v && *v)
        folder = v;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".config";
    else
        return {};
    return folder / "coachline" / "settings.json";
}

std::vector<SettingsFile> settingsFiles(const std::filesystem::path& assetFolder,
                                        const std::optional<std::filesystem::path>& commandLineFile) {
    std::vector<SettingsFile> files{{assetFolder / "settings.json", true}};
    if (auto user = userSettingsFile(); !user.empty()) files.push_back({user, false});
    if (commandLineFile) files.push_back({*commandLineFile, true});
    return files;
}

Settings loadSettings(const std::vector<SettingsFile>& files) {
    Settings settings;
    for (const auto& file : files) {
        std::error_code ec;
        // With the error code, a failed existence check does not throw; it counts as a missing
        // file.
        if (!file.mustExist && !std::filesystem::exists(file.path, ec)) continue;
        std::ifstream in(file.path);
        if (!in) {
            engine::Log::error("Settings file \"" + file.path.string() +
                               "\" cannot be read; its values are not used");
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        applySettingsText(settings, text.str(), file.path);
    }
    return settings;
}

void applyDeviceSettings(const DeviceSettings& device, engine::DeviceInfo& info) {
    if (device.memoryMB) info.overrideMemoryMB(device.memoryMB);
    // This tests whether a value is present, not what it is, so `false` still overrides and makes
    // the device offline.
    if (device.online)
        info.overrideReachability(*device.online ? engine::Reachability::ViaLocalAreaNetwork
                                                 : engine::Reachability::NotReachable);
    if (device.platform) info.overridePlatform(device.platform);
    if (device.applicationVersion) info.overrideApplicationVersion(device.applicationVersion);
}

}  // namespace platform
