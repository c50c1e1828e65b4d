/*
 * Sets up one run of the game and tears it down again. The constructor opens the log file, starts
 * the engine on the saved store, routes log lines and store writes into the engine's transcript,
 * then installs the settings, the platform services and the command line's overrides, and reads
 * the scene list. Its order matters: each step reports problems through the sinks set up before
 * it, and later overrides win over earlier settings. After that, boot() loads the first scene and
 * runHeadless() steps frames until time, a quit request or a signal ends the run.
 */
#include "app/session.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "ads/ads_controller.h"
#include "app/components.h"
#include "engine/saved_store.h"
#include "engine/scene_manager.h"
#include "shell/saved_keys.h"

namespace app {

namespace {

// Set by the signal handler and read between frames by runHeadless. Nothing here clears it, so an
// interrupt also ends a later headless run in the same process.
std::atomic<bool> g_interrupted{false};

// Only raises the flag. Saving is left to the loop's normal exit, because file work is not allowed
// inside a signal handler.
void onInterrupt(int) {
    g_interrupted = true;
}

// When the data folder cannot be created, storeFile keeps its default and the run goes on instead
// of failing. A folder that already exists is not an error.
engine::EngineOptions engineOptions(const Options& options) {
    engine::EngineOptions e;
    e.assetDir = assetFolder();
    std::filesystem::path data = dataFolder(options);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        engine::Log::error("Cannot create the data folder \"" + data.string() + "\" (" + ec.message() +
                           "); progress is kept in memory for this run");
    } else {
        e.storeFile = data / "progress.db";
    }
    e.seed = options.seed;
    return e;
}

}  // namespace

// Tries three places in order: a non-empty COACHLINE_ASSETS, taken without checking that it
// exists, then the installed layout, then the folder compiled in.
std::filesystem::path assetFolder() {
    if (const char* v = std::getenv("COACHLINE_ASSETS"); v && *v) return v;
    // An installed program keeps its assets in <prefix>/share/coachline, beside <prefix>/bin.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // From /usr/bin/coachline this gives /usr/share/coachline. It counts only if
        // scenes/build.json is there, so a program run from a build folder falls through to the
        // compiled-in path.
        std::filesystem::path installed = self.parent_path().parent_path() / "share" / "coachline";
        if (std::filesystem::exists(installed / "scenes" / "build.json", ec)) return installed;
    }
    return COACHLINE_ASSET_DIR;
}

GameSession::GameSession(const Options& options) : options_(options) {
    std::filesystem::path logs = logFolder(options);
    std::error_code ec;
    std::filesystem::create_directories(logs, ec);
    // Opened for appending, so earlier runs stay in the file. The sink's closure shares ownership
    // of the stream, which keeps it open after the constructor returns.
    auto file = std::make_shared<std::ofstream>(logs / "coachline.log", std::ios::app);
    if (!*file) {
        std::fprintf(stderr, "coachline: cannot write the log file in \"%s\"; logging to the terminal only\n",
                     logs.string().c_str());
    } else {
        fileSink_ = engine::Log::addSink([file](const engine::LogLine& line) {
            *file << "[" << engine::logLevelName(line.level) << "] " << line.text << '\n';
            // Flushed line by line, so a run that crashes or is killed still leaves its last lines
            // on disk.
            file->flush();
        });
    }
    // With --trace the transcript, which also receives the log lines, is echoed to standard
    // output; terminal logging as well would show them twice.
    if (options.trace) engine::Log::setTerminalEnabled(false);

    // Lines written while the engine starts (a damaged store, for one) wait for its transcript.
    std::vector<engine::LogLine> early;
    transcriptSink_ = engine::Log::addSink([this, &early](const engine::LogLine& line) {
        if (engine_)
            engine_->transcript().add(engine::logLevelName(line.level), line.text);
        else
            early.push_back(line);
    });
    registerAllComponents();
    // Built in a local first: while engine_ is still null, the sink above collects lines in
    // `early`, including a failure to open the transcript file below.
    auto engine = std::make_unique<engine::Engine>(engineOptions(options));
    auto& transcript = engine->transcript();
    if (options.trace) transcript.setEcho([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    std::filesystem::path transcriptFile = logs / "transcript.log";
    if (!transcript.streamTo(transcriptFile))
        engine::Log::error("Cannot write the transcript file \"" + transcriptFile.string() +
                           "\"; only its latest lines are kept, in memory");
    engine_ = std::move(engine);
    for (const auto& line : early) transcript.add(engine::logLevelName(line.level), line.text);
    // The first sink refers to the local `early`, which ends with the constructor, so it has to be
    // replaced by one that needs only the session.
    transcriptSink_ = engine::Log::addSink([this](const engine::LogLine& line) {
        engine_->transcript().add(engine::logLevelName(line.level), line.text);
    });
    // Installed before the unpaid grants are settled, so that the store writes of that payment
    // show in the transcript too. A line reads as key, type and value, or as key and "deleted".
    engine_->store().setWriteObserver(
        [this](std::string_view key, engine::StoredType type, std::string_view value, bool deleted) {
            std::string text(key);
            if (deleted) {
                text += " deleted";
            } else {
                text.append(" ").append(engine::storedTypeName(type)).append(" ").append(value);
            }
            engine_->transcript().add("store", text);
        });
    // Rewarded coins granted just before the last run was killed, and not yet paid.
    if (const int paid = coins::payUnpaidGrants(); paid > 0)
        engine::Log::info("Paid " + std::to_string(paid) + " rewarded grants the last run left unpaid");
    // Settings are read once, here, so that their problems reach the transcript;
    // the command line's device flags win over them.
    settings_ = platform::Settings::install(
        platform::loadSettings(platform::settingsFiles(assetFolder(), options.settingsFile)));
    const platform::Settings& settings = platform::Settings::current();
    platform::applyDeviceSettings(settings.device, engine_->device());
    AdsController::DebugMode = settings.debug.adsDebugMode;
    onlineServices_ = std::make_unique<platform::OnlineServices>(settings, dataFolder(options));
    // Each installation is declared after the service it installs, so it is destroyed first and
    // never outlives that service. The same holds for the two pairs below.
    onlineInstallation_ = platform::OnlineServices::install(*onlineServices_);
    deviceServices_ = std::make_unique<platform::DeviceServices>(settings, dataFolder(options));
    deviceInstallation_ = platform::DeviceServices::install(*deviceServices_);
    mediationSdk_ = std::make_unique<platform::MediationSdk>(settings);
    mediationInstallation_ = platform::MediationSdk::install(*mediationSdk_);
    // These overrides must come after applyDeviceSettings, or the settings file would win over the
    // command line.
    if (options.memoryMB) engine_->device().overrideMemoryMB(*options.memoryMB);
    if (options.offline) engine_->device().overrideReachability(engine::Reachability::NotReachable);
    engine_->scenes().loadBuildList(assetFolder() / "scenes" / "build.json");
}

// The transcript sink goes first because it dereferences engine_, which is null once the reset
// begins. The engine then goes before the services, which the members' own order would destroy
// ahead of it.
GameSession::~GameSession() {
    transcriptSink_ = {};
    engine_.reset();
}

void GameSession::boot() {
    engine_->scenes().loadNow(0);
    // The game has the focus as it comes up, as on the phone: what was left
    // scheduled for a player away from the game is cancelled.
    engine_->setFocused(true);
}

// A signal is treated like a quit: the current frame finishes, the store is flushed and the result
// is 0.
int GameSession::runHeadless() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    const engine::Ticks frame = engine::frameTicks(options_.fps);
    auto& e = *engine_;
    if (options_.seconds) {
        const engine::Ticks end = engine::ticksFromSeconds(*options_.seconds);
        // Game time can stand still (time scale 0): stop after a bounded number of frames all the same.
        const int64_t maxFrames = end / frame * 100 + 1;
        // Not paced, so it runs as fast as it can. Ten seconds at 60 fps need about 600 frames,
        // and the limit is then about 60,000.
        for (int64_t f = 0; f < maxFrames && e.clock().timeTicks() < end; ++f) {
            if (e.quitRequested() || g_interrupted) break;
            e.step(frame);
        }
    } else {
        auto next = std::chrono::steady_clock::now();
        while (!e.quitRequested() && !g_interrupted) {
            e.step(frame);
            // The deadline advances by whole frames from the start rather than from now, so a slow
            // frame is made up by shorter sleeps and the pace does not drift.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
            std::this_thread::sleep_until(next);
        }
    }
    e.store().flush();
    return 0;
}

}  // namespace app
