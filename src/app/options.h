#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

enum class Command { Play, StoreDump, Notifications, Check, Help, Version };

struct Options {
    Command command = Command::Play;
    bool headless = false;
    bool window = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> settingsFile;
    std::optional<std::filesystem::path> scriptFile;
    uint64_t seed = 1;
    double fps = 60;
    std::optional<double> seconds;
    std::optional<int> memoryMB;
    bool offline = false;
    bool trace = false;
    std::optional<std::string> autoplay;  // MODE:LEVEL
    std::optional<std::string> level;     // MODE:LEVEL, played by the player from its start
    // The window; unset values come from the remembered settings.
    std::optional<std::pair<int, int>> windowSize;  // --size WxH
    std::optional<bool> fullscreen;                 // --fullscreen / --windowed
    std::optional<bool> vsync;                      // --vsync on|off
    std::optional<std::filesystem::path> screenshotFile;
    double screenshotAt = 0;  // --at: seconds of game time
    // --frame-times: each drawn frame's wall time and the processor time of every
    // thread during it, in milliseconds, a line a frame (for the benchmarks).
    std::optional<std::filesystem::path> frameTimesFile;
    std::optional<std::filesystem::path> telemetryFile;  // --telemetry: what is on screen, for driving tools
};

struct ParseResult {
    Options options;
    std::string error;  // one line naming the flag or value; empty when the line parsed
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

// Where saves and logs live: --data-dir puts both in one folder; otherwise the
// user's data and state folders.
std::filesystem::path dataFolder(const Options& options);
std::filesystem::path logFolder(const Options& options);

}  // namespace app
