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
#include "engine/log.h"
#include "engine/saved_store.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/scene_manager.h"

namespace app {

namespace {

int dumpStore(const Options& options) {
    std::filesystem::path file = dataFolder(options) / "progress.db";
    if (!std::filesystem::exists(file)) return 0;  // nothing saved yet: no keys
    engine::SavedStore store(file);
    for (const auto& e : store.entries())
        std::cout << e.key << '\t' << engine::storedTypeName(e.type) << '\t' << e.valueText << '\n';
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
        problems +=
            engine::SceneLoader::populateFromFile(scene, entry.file, {.namingRule = true}).problems.size();
    }
    std::printf("%zu scenes checked, %zu layout problems\n", scenes.buildList().size(), problems);
    return problems ? 1 : 0;
}

int runScript(GameSession& session, const Options& options) {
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
    return runner.run(script);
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
            std::cout << usageText();
            return 0;
        case Command::Version:
            std::cout << "coachline " << COACHLINE_VERSION << "\n";
            return 0;
        case Command::StoreDump:
            return dumpStore(options);
        case Command::Check:
            return checkScenes();
        case Command::Play:
            break;
    }

    bool wantsWindow = options.scriptFile ? options.window : !options.headless;
    if (wantsWindow) std::cerr << "coachline: no window can be opened in this build; running headless\n";
    GameSession session(options);
    if (options.scriptFile) return runScript(session, options);
    if (options.autoplay) {
        AutoplayTarget target;
        parseAutoplayTarget(*options.autoplay, target);
        return Autoplay(session.engine(), options.fps).run(target, std::cout);
    }
    session.boot();
    return session.runHeadless();
}

}  // namespace app
