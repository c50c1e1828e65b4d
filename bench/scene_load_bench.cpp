// How long each scene of the scene list takes to load and wake, headless, in
// a session as the game starts one. A scene that loads slowly holds up the
// frame the player moves to it on.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "headless_session.h"

namespace {

bench::HeadlessSession& shared() {
    static bench::HeadlessSession s("coachline-scene-load-bench");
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
