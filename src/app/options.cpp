/*
 * Turns the words of the command line into an Options and at most one error text, and works out
 * the folders for saves and logs. parseOptions gives its words to an OptionReader, which registers
 * every option with CLI11 together with a callback that checks the value and stores it. The
 * callbacks run while CLI11 is still reading, so they share state in order: a subcommand sets the
 * command first, and options after it are checked against it. The first problem recorded is kept,
 * and later ones are dropped.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string_view>

#include <CLI/CLI.hpp>

#include "app/autoplay.h"

namespace app {

namespace {

// The whole text must be the number: "12x", "+5", "" and values beyond long long all fail.
bool parseInt(const std::string& text, long long& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parseNumber(const std::string& text, double& out) {
    // Without this test an empty text would pass as 0, since strtod stops at its start, which is
    // also its end.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // isfinite refuses "inf" and "nan", which strtod accepts, and "1e999", which overflows to
    // infinity. Range checks in the callers can therefore use plain comparisons.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/d the result is
// /d/coachline; with only HOME=/home/u it is /home/u/.local/share/coachline. `fallback` has to be
// relative, because joining an absolute path would discard the home folder.
std::filesystem::path xdgFolder(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v) return std::filesystem::path(v) / "coachline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / fallback / "coachline";
    // With neither variable set, saves and logs share this one folder under the current one.
    return std::filesystem::current_path() / ".coachline";
}

bool parseWindowSize(const std::string& text, std::optional<std::pair<int, int>>& out) {
    // Splits at the first x, so "1280x720x2" fails: its second half, "720x2", is not a whole
    // number.
    auto x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h))
        return false;
    // The bounds also guarantee that both casts to int keep their value. `out` is written only
    // after every check, so a refused size leaves it as it was.
    if (w < 160 || h < 120 || w > 16384 || h > 16384) return false;
    out = std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
    return true;
}

}  // namespace

// Written by hand and not generated from the options CLI11 knows, so an option added to addOptions
// needs its line here as well.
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

namespace {

// The command line as CLI11 reads it: every option hands its text to a check of ours, in the order
// given, so that the first problem is the one reported, in the game's own words.
class OptionReader {
  public:
    // o_ refers into `result`, so the callbacks fill the caller's object directly; it must outlive
    // the reader.
    explicit OptionReader(ParseResult& result) : result_(result), o_(result.options) {}

    ParseResult& read(const std::vector<std::string>& args) {
        CLI::App cli("coachline");
        cli.set_help_flag();  // the game's own --help, with its own text
        cli.allow_extras();   // what nothing takes is reported below, by name
        addOptions(cli);
        // Subcommands are created after the settings above because CLI11 copies the help and
        // extras settings from the parent at creation. Fallthrough passes an option the subcommand
        // does not know up to the main app, which is how "store dump --data-dir D" finds
        // --data-dir.
        CLI::App* store = cli.add_subcommand("store")->fallthrough();
        CLI::App* dump = store->add_subcommand("dump")->fallthrough();
        // Runs before the words after "dump" are read, so that onlyWhenPlaying already sees the
        // command when those options arrive.
        dump->preparse_callback([this](size_t) { o_.command = Command::StoreDump; });
        cli.add_subcommand("notifications")->fallthrough()->preparse_callback([this](size_t) {
            o_.command = Command::Notifications;
        });
        cli.add_subcommand("check")->fallthrough()->preparse_callback(
            [this](size_t) { o_.command = Command::Check; });

        std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 reads from the back
        try {
            cli.parse(reversed);
        } catch (const CLI::ArgumentMismatch& e) {
            // The message starts with the option's name and a colon, and the part before the colon
            // is all that is used. This handler has to precede the one for ParseError, its base
            // class.
            std::string what = e.what();
            fail("option " + what.substr(0, what.find(':')) + " needs a value");
        } catch (const CLI::ParseError& e) {
            fail(e.what());
        }
        // Returns before the leftover words are looked at, so "--help nonsense" still shows the
        // help.
        if (asked_) {
            o_.command = *asked_;
            result_.error.clear();
            return result_;
        }
        // "store lost" is reported as unknown command "store lost", and a bare "store" as unknown
        // command "store".
        if (store->parsed() && !dump->parsed()) {
            std::vector<std::string> rest = cli.remaining(true);
            fail("unknown command \"store" + (rest.empty() ? std::string() : " " + rest.front()) +
                 "\" (did you mean \"store dump\"?)");
        }
        // Leftovers are known only after the parse. If a callback or the store check has already
        // recorded a problem, fail() keeps that one.
        if (std::vector<std::string> rest = cli.remaining(true); !rest.empty())
            fail("unknown option \"" + rest.front() + "\"");
        return result_;
    }

  private:
    void addOptions(CLI::App& cli) {
        flag(cli, "--help,-h", [this] { ask(Command::Help); });
        flag(cli, "--version", [this] { ask(Command::Version); });
        // The one value option that also goes with "store dump" and "notifications", hence the
        // false for playOnly.
        value(
            cli, "--data-dir",
            [this](const std::string& v) {
                if (v.empty()) return bad("--data-dir", v, "a folder");
                o_.dataDir = v;
            },
            false);
        flag(cli, "--headless", [this] { o_.headless = true; });
        flag(cli, "--window", [this] { o_.window = true; });
        for (const char* name : {"--settings", "--script"}) {
            value(cli, name, [this, name](const std::string& v) {
                // Opens the file just to see that it can be read, so a wrong path is reported now
                // and under the option's name.
                if (!std::ifstream(v)) return bad(name, v, "a readable file");
                (std::string_view(name) == "--settings" ? o_.settingsFile : o_.scriptFile) = v;
            });
        }
        value(cli, "--seed", [this](const std::string& v) {
            long long n = 0;
            // The sign is checked before the cast, which would turn -1 into 18446744073709551615.
            if (!parseInt(v, n) || n < 0) return bad("--seed", v, "a whole number of 0 or more");
            o_.seed = static_cast<uint64_t>(n);
        });
        value(cli, "--fps", [this](const std::string& v) {
            double d = 0;
            // Accepts rates above 0 and up to 10000.
            if (!parseNumber(v, d) || d <= 0 || d > 10000)
                return bad("--fps", v, "a number of frames per second above 0");
            o_.fps = d;
        });
        value(cli, "--seconds", [this](const std::string& v) {
            double d = 0;
            if (!parseNumber(v, d) || d < 0) return bad("--seconds", v, "a number of seconds of 0 or more");
            o_.seconds = d;
        });
        value(cli, "--memory-mb", [this](const std::string& v) {
            long long n = 0;
            // The upper limit fits an int, so the cast below keeps the value.
            if (!parseInt(v, n) || n <= 0 || n > 1'000'000'000)
                return bad("--memory-mb", v, "a whole number of megabytes above 0");
            o_.memoryMB = static_cast<int>(n);
        });
        flag(cli, "--offline", [this] { o_.offline = true; });
        for (const char* name : {"--autoplay", "--level"}) {
            value(cli, name, [this, name](const std::string& v) {
                // The parsed target is used for the check alone; the options keep the text
                // MODE:LEVEL.
                AutoplayTarget target;
                if (std::string problem = parseAutoplayTarget(v, target); !problem.empty())
                    return fail(std::string("option ") + name + ": " + problem);
                (std::string_view(name) == "--autoplay" ? o_.autoplay : o_.level) = v;
            });
        }
        flag(cli, "--trace", [this] { o_.trace = true; });
        value(cli, "--size", [this](const std::string& v) {
            if (!parseWindowSize(v, o_.windowSize)) bad("--size", v, "a size WxH of at least 160x120");
        });
        // Both flags write the same optional, so the last one given wins, and giving neither
        // leaves it unset for the remembered setting.
        flag(cli, "--fullscreen", [this] { o_.fullscreen = true; });
        flag(cli, "--windowed", [this] { o_.fullscreen = false; });
        value(cli, "--vsync", [this](const std::string& v) {
            if (v != "on" && v != "off") return bad("--vsync", v, "on or off");
            o_.vsync = v == "on";
        });
        // Each `file` points into the result's options, so one callback body serves all three.
        for (auto [name, file] :
             {std::pair{"--screenshot", &o_.screenshotFile}, std::pair{"--frame-times", &o_.frameTimesFile},
              std::pair{"--telemetry", &o_.telemetryFile}}) {
            value(cli, name, [this, name, file](const std::string& v) {
                if (v.empty()) return bad(name, v, "a file name");
                *file = v;
            });
        }
        value(cli, "--at", [this](const std::string& v) {
            double d = 0;
            if (!parseNumber(v, d) || d < 0) return bad("--at", v, "a number of seconds of 0 or more");
            o_.screenshotAt = d;
        });
    }

    // An option that takes a value; `playOnly` ones do not go with "store dump" or "notifications".
    void value(CLI::App& cli, const std::string& name, std::function<void(const std::string&)> take,
               bool playOnly = true) {
        // trigger_on_parse runs the callback as soon as the option is met, which is what makes the
        // first problem on the line the one reported. A repeated option runs it again and
        // overwrites: "--seed 1 --seed 2" ends as 2. The value is checked before the command, so a
        // bad value is reported ahead of a misplaced option.
        cli.add_option_function<std::string>(name,
                                             [this, name, take, playOnly](const std::string& v) {
                                                 if (!result_.error.empty()) return;
                                                 take(v);
                                                 if (playOnly) onlyWhenPlaying(name);
                                             })
            ->trigger_on_parse()
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    void flag(CLI::App& cli, const std::string& names, std::function<void()> set) {
        // Error texts use the first spelling: "--help" out of "--help,-h".
        std::string name = names.substr(0, names.find(','));
        cli.add_flag_callback(names,
                              [this, name, set] {
                                  if (!result_.error.empty() || asked_) return;
                                  set();
                                  // `set` may itself have been ask(), and --help and --version go
                                  // with every command, "store dump --help" included.
                                  if (!asked_) onlyWhenPlaying(name);
                              })
            ->trigger_on_parse();
    }
    // Play and "check" take every option; just the two listing commands refuse those that shape a
    // run.
    void onlyWhenPlaying(const std::string& name) {
        if (!result_.error.empty()) return;
        if (o_.command == Command::StoreDump || o_.command == Command::Notifications)
            fail("option " + name + " does not go with \"" +
                 (o_.command == Command::StoreDump ? "store dump" : "notifications") + "\"");
    }
    // --help and --version answer at once, unless a problem came before them.
    void ask(Command command) {
        if (result_.error.empty() && !asked_) asked_ = command;
    }
    void bad(const std::string& flag, const std::string& v, const char* what) {
        fail("option " + flag + ": \"" + v + "\" is not " + what);
    }
    void fail(std::string error) {
        // After "--seed x --fps 0" the error is still the one about --seed, and nothing that
        // follows --help or --version becomes an error.
        if (result_.error.empty() && !asked_) result_.error = std::move(error);
    }

    ParseResult& result_;
    Options& o_;
    // Kept apart from o_.command because a subcommand after --help still writes there; read()
    // copies this over it at the end, so "--help store dump" shows the help.
    std::optional<Command> asked_;
};

}  // namespace

// `args` must not include the program's own name, which would be reported as an unknown option.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    OptionReader(result).read(args);
    return result;
}

std::filesystem::path dataFolder(const Options& options) {
    return options.dataDir ? *options.dataDir : xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path logFolder(const Options& options) {
    return options.dataDir ? *options.dataDir : xdgFolder("XDG_STATE_HOME", ".local/state");
}

}  // namespace app
