// How long the models of each driving scene and garage take to build from nothing (every bus, person,
// tree, house front, road side and lamp, by day and by night, inactive objects too), and how many
// vertices they come to: the cost the first frame of a scene pays before anything is cached.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "art/scene_art.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

namespace {

struct Session {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "coachline-scene-art-bench";
    std::unique_ptr<app::GameSession> session;
    Session() {
        engine::Log::setTerminalEnabled(false);
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.dataDir = data;
        session = std::make_unique<app::GameSession>(options);
    }
    ~Session() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

Session& shared() {
    static Session s;
    return s;
}

void BM_SceneModels(benchmark::State& state, std::string scene) {
    if (!shared().session->engine().scenes().loadNow(scene)) {
        state.SkipWithError("the scene does not load");
        return;
    }
    size_t vertices = 0, models = 0;
    for (auto _ : state) {
        art::SceneArt art;  // nothing cached: every model is built
        std::vector<art::Piece> pieces;
        for (bool night : {false, true}) {
            art.beginFrame(1.0f / 60);
            engine::SceneManager::forEachObject([&](engine::GameObject& o) {
                art::Role role = art.roleOf(o);
                if (role == art::Role::Dressed || role == art::Role::Decorated)
                    art.dress(o, {0, night, {}}, pieces);
                return true;
            });
            art.endFrame();
        }
        std::set<const art::Mesh*> built;
        vertices = art.crowd().vertexCount();
        for (const auto& p : pieces)
            if (built.insert(p.mesh).second) vertices += p.mesh->vertexCount();
        models = built.size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["models"] = static_cast<double>(models);
    state.counters["vertices"] = static_cast<double>(vertices);
}

const bool registered = [] {
    for (const char* scene : {"Garage", "GarageOffroad", "Gameplay offroad New", "Gameplay2", "GameplayRace",
                              "Gameplayparking", "GameplayClassic", "GameplayOffroad"})
        benchmark::RegisterBenchmark((std::string("BM_SceneModels/") + scene).c_str(), BM_SceneModels,
                                     std::string(scene))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return true;
}();

}  // namespace
