// How much faster than real time the headless game plays: every level of every
// driving mode, from the start-up scene to the level's end, on the autoplay.
// The counter game_s_per_wall_s is seconds of game time per second of wall
// time; game_s_per_cpu_s the same per second of the game thread's processor
// time, which holds still on a machine others share. Goal: above 300 for every
// level, so that a tester's run of all 55 levels takes well under a minute.
#include <benchmark/benchmark.h>
#include <time.h>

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

struct ModeLevels {
    const char* mode;
    int levels;
};
const ModeLevels kModes[] = {{"route", 6},    {"day", 10},    {"race", 10},
                             {"parking", 10}, {"classic", 9}, {"offroad", 10}};

// The game time on the autoplay's last line: "autoplay MODE:N complete after 78.20 s of game time".
double gameSeconds(const std::string& transcript) {
    const auto at = transcript.rfind(" after ");
    double seconds = 0;
    if (at != std::string::npos) std::sscanf(transcript.c_str() + at, " after %lf", &seconds);
    return seconds;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_AutoplayLevel(benchmark::State& state, std::string mode, int level) {
    engine::Log::setTerminalEnabled(false);
    const auto data = std::filesystem::temp_directory_path() / ("coachline-modes-bench-" + mode);
    double game = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.dataDir = data;
        app::GameSession session(options);
        app::Autoplay autoplay(session.engine(), options.fps);
        app::AutoplayTarget target{mode, level};
        std::ostringstream out;
        const auto began = std::chrono::steady_clock::now();
        const double cpuBegan = threadCpuSeconds();
        const int code = autoplay.run(target, out);
        cpu += threadCpuSeconds() - cpuBegan;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        game += gameSeconds(out.str());
        if (code != 0) state.SkipWithError(("the level did not complete: " + out.str()).c_str());
    }
    std::filesystem::remove_all(data);
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
    state.counters["game_s_per_cpu_s"] = cpu > 0 ? game / cpu : 0;
}

const bool registered = [] {
    for (const ModeLevels& m : kModes)
        for (int level = 1; level <= m.levels; ++level)
            benchmark::RegisterBenchmark(
                ("BM_AutoplayLevel/" + std::string(m.mode) + ":" + std::to_string(level)).c_str(),
                BM_AutoplayLevel, std::string(m.mode), level)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    return true;
}();

}  // namespace
