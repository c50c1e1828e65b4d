// How much faster than real time the headless game plays: level 1 of each
// driving mode, from the start-up scene to the level's end, on the autoplay.
// The counter game_s_per_wall_s is seconds of game time per second of wall
// time; goal: above 100 for every mode, so that a tester's run of every level
// of every mode takes well under a minute.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/options.h"
#include "app/session.h"
#include "engine/log.h"

namespace {

const char* const kModes[] = {"route", "day", "race", "parking", "classic", "offroad"};

// The game time on the autoplay's last line: "autoplay MODE:N complete after 78.20 s of game time".
double gameSeconds(const std::string& transcript) {
    const auto at = transcript.rfind(" after ");
    double seconds = 0;
    if (at != std::string::npos) std::sscanf(transcript.c_str() + at, " after %lf", &seconds);
    return seconds;
}

void BM_AutoplayLevel1(benchmark::State& state) {
    engine::Log::setTerminalEnabled(false);
    const std::string mode = kModes[state.range(0)];
    const auto data = std::filesystem::temp_directory_path() / ("coachline-modes-bench-" + mode);
    double game = 0, wall = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.dataDir = data;
        app::GameSession session(options);
        app::Autoplay autoplay(session.engine(), options.fps);
        app::AutoplayTarget target{mode, 1};
        std::ostringstream out;
        const auto began = std::chrono::steady_clock::now();
        const int code = autoplay.run(target, out);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        game += gameSeconds(out.str());
        if (code != 0) state.SkipWithError(("level 1 did not complete: " + out.str()).c_str());
    }
    std::filesystem::remove_all(data);
    state.SetLabel(mode);
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_AutoplayLevel1)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
