#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "app/autoplay.h"

namespace app {

namespace {

bool parseInt(const std::string& text, long long& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

std::filesystem::path xdgFolder(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v) return std::filesystem::path(v) / "coachline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / fallback / "coachline";
    return std::filesystem::current_path() / ".coachline";
}

bool parseWindowSize(const std::string& text, std::optional<std::pair<int, int>>& out) {
    auto x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h))
        return false;
    if (w < 160 || h < 120 || w > 16384 || h > 16384) return false;
    out = std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
    return true;
}

}  // namespace

std::string usageText() {
    return "Usage: coachline [options]            play the game (a window, or headless where none can open)\n"
           "       coachline store dump [--data-dir DIR]   list every saved key\n"
           "       coachline notifications [--data-dir DIR] list the scheduled notifications\n"
           "       coachline check                          report every layout problem of every scene\n"
           "Options:\n"
           "  --headless          run without a window\n"
           "  --window            open the window for a script or autoplay run\n"
           "  --data-dir DIR      keep saves and logs in DIR\n"
           "  --settings FILE     read settings from FILE\n"
           "  --seed N            seed of the game's random numbers\n"
           "  --fps N             frames per second of game time when headless (default 60)\n"
           "  --seconds N         stop after N seconds of game time\n"
           "  --memory-mb N       report N MB of system memory to the game\n"
           "  --offline           report no network to the game\n"
           "  --trace             print the transcript of the run\n"
           "  --script FILE       run the commands of FILE (headless unless --window)\n"
           "  --autoplay MODE:LEVEL  play that level to its end and print how it went (headless unless "
           "--window)\n"
           "  --level MODE:LEVEL  start the game at that level of any mode (the classic city and offroad\n"
           "                      levels have no menu of their own)\n"
           "  --size WxH          size of the window (remembered)\n"
           "  --fullscreen        fill the screen at the desktop's resolution (remembered; F11 toggles)\n"
           "  --windowed          run in a window (remembered)\n"
           "  --vsync on|off      wait for the display between frames (remembered)\n"
           "  --screenshot FILE   save a PNG of the window at --at SECONDS of game time (default 0)\n"
           "  --frame-times FILE  write each frame's wall time and processor time (all threads) to FILE, in "
           "ms\n"
           "  --telemetry FILE    write what the screen shows (the bus, the next road point, the buttons) "
           "to\n"
           "                      FILE ten times a second, for tools that play with real key events\n"
           "  --help, --version\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    size_t i = 0;
    if (!args.empty() && args[0] == "store") {
        if (args.size() < 2 || args[1] != "dump") {
            result.error = "unknown command \"store" + (args.size() > 1 ? " " + args[1] : std::string()) +
                           "\" (did you mean \"store dump\"?)";
            return result;
        }
        o.command = Command::StoreDump;
        i = 2;
    } else if (!args.empty() && args[0] == "notifications") {
        o.command = Command::Notifications;
        i = 1;
    } else if (!args.empty() && args[0] == "check") {
        o.command = Command::Check;
        i = 1;
    }
    auto value = [&](const std::string& flag, std::string& out) {
        if (i + 1 >= args.size()) {
            result.error = "option " + flag + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    auto bad = [&](const std::string& flag, const std::string& v, const char* what) {
        result.error = "option " + flag + ": \"" + v + "\" is not " + what;
    };
    for (; i < args.size() && result.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string v;
        long long n = 0;
        double d = 0;
        bool playOnly = true;
        if (a == "--help" || a == "-h") {
            o.command = Command::Help;
            return result;
        } else if (a == "--version") {
            o.command = Command::Version;
            return result;
        } else if (a == "--data-dir") {
            playOnly = false;
            if (!value(a, v)) break;
            if (v.empty())
                bad(a, v, "a folder");
            else
                o.dataDir = v;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--settings") {
            if (!value(a, v)) break;
            if (!std::ifstream(v))
                bad(a, v, "a readable file");
            else
                o.settingsFile = v;
        } else if (a == "--script") {
            if (!value(a, v)) break;
            if (!std::ifstream(v))
                bad(a, v, "a readable file");
            else
                o.scriptFile = v;
        } else if (a == "--seed") {
            if (!value(a, v)) break;
            if (!parseInt(v, n) || n < 0)
                bad(a, v, "a whole number of 0 or more");
            else
                o.seed = static_cast<uint64_t>(n);
        } else if (a == "--fps") {
            if (!value(a, v)) break;
            if (!parseNumber(v, d) || d <= 0 || d > 10000)
                bad(a, v, "a number of frames per second above 0");
            else
                o.fps = d;
        } else if (a == "--seconds") {
            if (!value(a, v)) break;
            if (!parseNumber(v, d) || d < 0)
                bad(a, v, "a number of seconds of 0 or more");
            else
                o.seconds = d;
        } else if (a == "--memory-mb") {
            if (!value(a, v)) break;
            if (!parseInt(v, n) || n <= 0 || n > 1'000'000'000)
                bad(a, v, "a whole number of megabytes above 0");
            else
                o.memoryMB = static_cast<int>(n);
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--autoplay" || a == "--level") {
            if (!value(a, v)) break;
            AutoplayTarget target;
            if (std::string problem = parseAutoplayTarget(v, target); !problem.empty())
                result.error = "option " + a + ": " + problem;
            else
                (a == "--autoplay" ? o.autoplay : o.level) = v;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--size") {
            if (!value(a, v)) break;
            if (!parseWindowSize(v, o.windowSize)) bad(a, v, "a size WxH of at least 160x120");
        } else if (a == "--fullscreen" || a == "--windowed") {
            o.fullscreen = a == "--fullscreen";
        } else if (a == "--vsync") {
            if (!value(a, v)) break;
            if (v != "on" && v != "off")
                bad(a, v, "on or off");
            else
                o.vsync = v == "on";
        } else if (a == "--screenshot") {
            if (!value(a, v)) break;
            if (v.empty())
                bad(a, v, "a file name");
            else
                o.screenshotFile = v;
        } else if (a == "--frame-times") {
            if (!value(a, v)) break;
            if (v.empty())
                bad(a, v, "a file name");
            else
                o.frameTimesFile = v;
        } else if (a == "--telemetry") {
            if (!value(a, v)) break;
            if (v.empty())
                bad(a, v, "a file name");
            else
                o.telemetryFile = v;
        } else if (a == "--at") {
            if (!value(a, v)) break;
            if (!parseNumber(v, d) || d < 0)
                bad(a, v, "a number of seconds of 0 or more");
            else
                o.screenshotAt = d;
        } else {
            result.error = "unknown option \"" + a + "\"";
            break;
        }
        if (playOnly && result.error.empty() &&
            (o.command == Command::StoreDump || o.command == Command::Notifications)) {
            result.error = "option " + a + " does not go with \"" +
                           (o.command == Command::StoreDump ? "store dump" : "notifications") + "\"";
        }
    }
    return result;
}

std::filesystem::path dataFolder(const Options& options) {
    return options.dataDir ? *options.dataDir : xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path logFolder(const Options& options) {
    return options.dataDir ? *options.dataDir : xdgFolder("XDG_STATE_HOME", ".local/state");
}

}  // namespace app
