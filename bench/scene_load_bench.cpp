// How long each scene of the scene list takes to load and wake, headless, in
// a session as the game starts one. A scene that loads slowly holds up the
// frame the player moves to it on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

namespace {

struct Session {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "coachline-scene-load-bench";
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

void BM_SceneLoad(benchmark::State& state, int index) {
    engine::SceneManager& scenes = shared().session->engine().scenes();
    for (auto _ : state) {
        if (!scenes.loadNow(index)) {
            state.SkipWithError("the scene does not load");
            break;
        }
    }
    state.SetLabel(scenes.buildList()[static_cast<size_t>(index)].name);
}

// One benchmark a scene, named by its place in the list.
const bool registered = [] {
    const auto& list = shared().session->engine().scenes().buildList();
    for (size_t i = 0; i < list.size(); ++i)
        benchmark::RegisterBenchmark(("BM_SceneLoad/" + list[i].name).c_str(), BM_SceneLoad,
                                     static_cast<int>(i))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return true;
}();

}  // namespace
