// The engine's cost per frame with many objects each running a looping timed
// routine. Target: below 0.2 ms per frame for 10,000 objects at 60 fps.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

using namespace engine;

namespace {

class Blinker : public Component {
    COACHLINE_COMPONENT(Blinker)
  public:
    int wakes = 0;
    float minWait = 0.1f;
    float maxWait = 5.0f;
    Routine blink() {
        for (;;) {
            co_await wait(Engine::current().randomRange(minWait, maxWait));
            ++wakes;
        }
    }

  protected:
    void start() override { startRoutine(blink()); }
};

void populate(Engine& e, int objects, float minWait, float maxWait) {
    for (int i = 0; i < objects; ++i) {
        auto& b = e.scenes().active().createObject("blinker" + std::to_string(i)).add<Blinker>();
        b.minWait = minWait;
        b.maxWait = maxWait;
    }
    e.step(1.0 / 60);  // starts every routine
}

// 600 frames at 60 fps; the time reported is per frame.
void BM_LoopingRoutines(benchmark::State& state) {
    Log::setTerminalEnabled(false);
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Engine e;
        populate(e, objects, 0.1f, 5.0f);
        state.ResumeTiming();
        for (int f = 0; f < 600; ++f) e.step(1.0 / 60);
        state.PauseTiming();
        e.scenes().unloadAll();
        state.ResumeTiming();
    }
    // With the default "invert rate" a counter of frames reads as seconds per frame.
    state.counters["s_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 600,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoopingRoutines)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Waiting routines that are not due cost nothing per frame: compare a frame
// with 10,000 routines waiting an hour against a frame with none.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Log::setTerminalEnabled(false);
    Engine e;
    populate(e, static_cast<int>(state.range(0)), 3600, 3600);
    for (auto _ : state) e.step(1.0 / 60);
    state.counters["waiting"] = static_cast<double>(e.scheduler().runningCount());
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
