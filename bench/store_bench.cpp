// Latency of the saved store: each write must be committed before it returns, and still cost the
// frame it happens in next to nothing (goal: median below 50 us per write).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/saved_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchFolder {
  public:
    BenchFolder() {
        path_ = fs::temp_directory_path() / ("coachline-store-bench-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(std::random_device{}()));
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    fs::path file() const { return path_ / "progress.db"; }

  private:
    fs::path path_;
};

// A save of a realistic size: a few hundred keys of every type.
void fillLikeAGame(engine::SavedStore& store) {
    for (int i = 0; i < 300; ++i) {
        store.setInt("Route" + std::to_string(i) + ".BestScore", i * 10);
        if (i % 3 == 0) store.setFloat("Route" + std::to_string(i) + ".BestTime", 61.5f + i);
        if (i % 5 == 0) store.setString("Route" + std::to_string(i) + ".Bus", "coach");
    }
}

double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0.0;
    const auto index = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

// Times one call, in microseconds, and feeds the manual timer.
template <typename F>
double timed(benchmark::State& state, F&& call) {
    const auto start = Clock::now();
    call();
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    return took.count() * 1e6;
}

void reportLatency(benchmark::State& state, const std::vector<double>& micros) {
    state.counters["median_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["p99.9_us"] = percentile(micros, 0.999);
}

// The common case: one counter bumped over and over, e.g. the cash after each fare.
void BM_SetIntOneKey(benchmark::State& state) {
    engine::Log::setTerminalEnabled(false);
    BenchFolder folder;
    engine::SavedStore store(folder.file());
    fillLikeAGame(store);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int cash = 0;
    for (auto _ : state) micros.push_back(timed(state, [&] { store.setInt("TotalCash", ++cash); }));
    reportLatency(state, micros);
}

// Writes spread over every key of the save, so each lands on a different page of the file.
void BM_SetIntManyKeys(benchmark::State& state) {
    engine::Log::setTerminalEnabled(false);
    BenchFolder folder;
    engine::SavedStore store(folder.file());
    fillLikeAGame(store);
    std::vector<std::string> keys;
    for (int i = 0; i < 300; ++i) keys.push_back("Route" + std::to_string(i) + ".BestScore");
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int n = 0;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<size_t>(n) % keys.size()];
        micros.push_back(timed(state, [&] { store.setInt(key, ++n); }));
    }
    reportLatency(state, micros);
}

// flush() after a write, as the game does at the end of a route: a full checkpoint with its syncs.
void BM_FlushAfterWrite(benchmark::State& state) {
    engine::Log::setTerminalEnabled(false);
    BenchFolder folder;
    engine::SavedStore store(folder.file());
    fillLikeAGame(store);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int cash = 0;
    for (auto _ : state) {
        store.setInt("TotalCash", ++cash);  // not timed: the manual timer covers the flush alone
        micros.push_back(timed(state, [&] { store.flush(); }));
    }
    reportLatency(state, micros);
}

// Reads never touch SQL.
void BM_GetInt(benchmark::State& state) {
    engine::Log::setTerminalEnabled(false);
    BenchFolder folder;
    engine::SavedStore store(folder.file());
    fillLikeAGame(store);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt("Route150.BestScore") + i);
        ++i;
    }
}

BENCHMARK(BM_SetIntOneKey)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetIntManyKeys)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushAfterWrite)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetInt);

}  // namespace
