// How long the models of each driving scene and garage take to build from nothing (every bus, person,
// tree, house front, road side and lamp, by day and by night, inactive objects too), and how many
// vertices they come to: the cost the first frame of a scene pays before anything is cached.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "art/scene_art.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "headless_session.h"

namespace {

bench::HeadlessSession& shared() {
    static bench::HeadlessSession s("coachline-scene-art-bench");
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
        for (float darkness : {0.0f, 1.0f}) {
            art.beginFrame(1.0f / 60);
            engine::SceneManager::forEachObject([&](engine::GameObject& o) {
                art::Role role = art.roleOf(o);
                if (role == art::Role::Dressed || role == art::Role::Decorated)
                    art.dress(o, {0, darkness, {}}, pieces);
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
