#include "app/command_line.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/autoplay.h"
#include "app/components.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"
#include "app/window/game_window.h"
#include "app/window/mediation_overlay.h"
#include "engine/log.h"
#include "engine/saved_store.h"
#include "engine/saved_store_recovery.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_manager.h"
#include "kit/autoplay_level.h"
#include "platform/mediation_sdk.h"
#include "platform/notification_schedule.h"
#include "platform/url_opener.h"

namespace app {

namespace {

// SDL and driver messages can run over several lines; the player gets one.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text.empty() ? "no reason given" : text;
}

int dumpStore(const Options& options) {
    std::filesystem::path file = dataFolder(options) / "progress.db";
    // Nothing saved yet: no keys. Changes a recovery file holds count as saved.
    if (!std::filesystem::exists(file) && !std::filesystem::exists(engine::store_recovery::fileFor(file)))
        return 0;
    engine::SavedStore store(file);
    for (const auto& e : store.entries())
        std::cout << e.key << '\t' << engine::storedTypeName(e.type) << '\t' << e.valueText << '\n';
    return 0;
}

int listNotifications(const Options& options) {
    std::filesystem::path file = platform::scheduleFileIn(dataFolder(options));
    platform::ScheduleFile read = platform::readScheduleFile(file);
    if (read.state == platform::ScheduleFile::State::Damaged) {
        std::cerr << "coachline: notification schedule \"" << file.string() << "\" is damaged ("
                  << read.problem << ")\n";
        return 1;
    }
    std::cout << read.schedule.listing();  // nothing scheduled yet: no lines
    return 0;
}

int checkScenes() {
    registerAllComponents();
    engine::Log::setTerminalEnabled(true);
    engine::EngineOptions eo;
    eo.assetDir = assetFolder();
    engine::Engine engine(eo);
    auto& scenes = engine.scenes();
    if (!scenes.loadBuildList(eo.assetDir / "scenes" / "build.json")) return 1;
    size_t problems = 0;
    for (size_t i = 0; i < scenes.buildList().size(); ++i) {
        const auto& entry = scenes.buildList()[i];
        // A scene that is built but never woken: its components run no code.
        engine::Scene scene(entry.name, static_cast<int>(i));
        problems += engine::SceneLoader::populateFromFile(scene, entry.file,
                                                          {.namingRule = true, .childPlaces = true})
                        .problems.size();
    }
    std::printf("%zu scenes checked, %zu layout problems\n", scenes.buildList().size(), problems);
    return problems ? 1 : 0;
}

int runScript(GameSession& session, const Options& options, window::GameWindow* window) {
    std::ifstream in(*options.scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    Script script;
    std::string name = options.scriptFile->string();
    if (std::string problem = script.parse(text.str()); !problem.empty()) {
        std::cerr << name << ": " << problem << "\n";
        return 2;
    }
    ScriptRunner runner(session.engine(), options.fps, name, std::cerr);
    if (window) {
        runner.setFrameDriver([window](engine::Ticks delta) { window->frame(delta); });
        runner.setScreenshotTaker([window](const std::string& file) { return window->screenshot(file); });
    }
    return runner.run(script);
}

int runAutoplay(GameSession& session, const Options& options, window::GameWindow* window) {
    AutoplayTarget target;
    parseAutoplayTarget(*options.autoplay, target);
    Autoplay autoplay(session.engine(), options.fps);
    // Frames follow each other with no wait: where the window waits for the display they come at
    // its rate, elsewhere as fast as it draws. Either way the game steps by the fixed delta.
    if (window) autoplay.setFrameDriver([window](engine::Ticks delta) { window->frame(delta); });
    int code = autoplay.run(target, std::cout);
    std::cout.flush();  // the final line before any warning after it
    if (window && window->screenshotPending()) {
        char at[32];
        std::snprintf(at, sizeof at, "%.2f", options.screenshotAt);
        engine::Log::warning(std::string("the autoplay ended before --at ") + at +
                             " s of game time; no screenshot was saved");
    }
    return code;
}

// The level through its mode, as the autoplay starts one: the start-up scene, then the level's scene.
bool startAtLevel(GameSession& session, const std::string& text) {
    AutoplayTarget target;
    parseAutoplayTarget(text, target);
    const kit::AutoplayMode* mode = kit::AutoplayModes::find(target.mode);
    if (!mode || mode->levelCount <= 0) {
        std::cerr << "coachline: option --level: mode \"" << target.mode
                  << "\" has no levels in this build\n";
        return false;
    }
    if (target.level > mode->levelCount) {
        std::cerr << "coachline: option --level: mode \"" << target.mode << "\" has levels 1 to "
                  << mode->levelCount << "; there is no level " << target.level << "\n";
        return false;
    }
    if (!mode->start(target.level - 1)) {
        std::cerr << "coachline: option --level: " << text << " could not be started\n";
        return false;
    }
    session.engine().setFocused(true);
    return true;
}

// The store closes before the program ends, so that values it could save nowhere turn into the exit
// code: the store's own line says how many.
int finish(GameSession& session, int code) {
    const int unsaved = session.engine().shutDown();
    return unsaved > 0 && code == 0 ? 1 : code;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "coachline: " << parsed.error << " (see coachline --help)\n";
        return 2;
    }
    const Options& options = parsed.options;
    switch (options.command) {
        case Command::Help:
            std::cout << usageText() << "\nKeys (move them in the settings file's \"input\" section):\n";
            for (const std::string& line : window::InputBindings().describeKeys())
                std::cout << "  " << line << "\n";
            std::cout << "\nFiles:\n"
                      << "  saves        " << (dataFolder(options) / "progress.db").string() << "\n"
                      << "  settings     " << window::userSettingsFile().string() << "\n"
                      << "  screenshots  " << (dataFolder(options) / "screenshots").string() << " (F12)\n"
                      << "  logs         " << logFolder(options).string() << "\n";
            return 0;
        case Command::Version:
            std::cout << "coachline " << COACHLINE_VERSION << "\n";
            return 0;
        case Command::StoreDump:
            return dumpStore(options);
        case Command::Notifications:
            return listNotifications(options);
        case Command::Check:
            return checkScenes();
        case Command::Play:
            break;
    }

    // Scripts and the autoplay run headless unless --window asks for the window.
    const bool scripted = options.scriptFile || options.autoplay;
    bool wantsWindow = scripted ? options.window : !options.headless;
    GameSession session(options);
    std::unique_ptr<window::GameWindow> window;
    if (wantsWindow) {
        std::string whyNot;
        window = window::GameWindow::open(session, options, whyNot);
        if (!window)
            std::cerr << "coachline: no window can be opened (" << oneLine(whyNot) << "); running headless\n";
    }
    // A player at a window expects links to open in the browser; headless runs only record them.
    platform::UrlOpener::setLaunching(window != nullptr && !scripted);
    if (window) {
        window->setAdOverlay(std::make_shared<window::MediationOverlay>());
        // The player closes a full-screen ad with its close control; scripts close theirs with "ad close",
        // and the autoplay's ads close by themselves as in a headless run.
        if (!scripted) platform::MediationSdk::current().setClosesByItself(false);
    }
    if (!window && options.screenshotFile)
        engine::Log::warning("screenshot needs the window; skipped in a headless run");
    if (options.scriptFile) return finish(session, runScript(session, options, window.get()));
    if (options.autoplay) return finish(session, runAutoplay(session, options, window.get()));
    if (options.level) {
        if (!startAtLevel(session, *options.level)) return finish(session, 2);
    } else {
        session.boot();
    }
    return finish(session, window ? window->run() : session.runHeadless());
}

}  // namespace app
