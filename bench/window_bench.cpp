// Frames per second of a route level's worth of shapes at 1280 x 720 in a real
// window, and the process's peak memory. Needs a display: run it under Xvfb,
// with Mesa's software renderer held to two cores for the published numbers:
//
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/window_bench
//
// With --shots DIR it instead saves the level in each weather as PNGs; with
// --frames N QUALITY it draws N frames at one quality level (for profilers).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/session.h"
#include "app/window/game_window.h"
#include "engine/camera.h"
#include "engine/scene_manager.h"
#include "route_scene.h"

namespace {

namespace fs = std::filesystem;

struct Weather {
    const char* name;
    const char* sky;
    engine::Color tint;
    engine::Color sun;
    float sunIntensity;
    float ambient;
    bool fog;
};

const Weather kWeathers[] = {
    {"day", "DaySky", {0.5f, 0.5f, 0.5f, 1}, {1, 0.96f, 0.88f, 1}, 1.05f, 0.5f, false},
    {"rain", "RainSky", {0.46f, 0.47f, 0.5f, 1}, {0.75f, 0.78f, 0.85f, 1}, 0.45f, 0.5f, true},
    {"night", "NightSky", {0.5f, 0.5f, 0.55f, 1}, {0.55f, 0.62f, 0.9f, 1}, 0.25f, 0.22f, false},
};

void applyWeather(engine::Engine& e, const Weather& w) {
    auto sky = std::make_shared<engine::Material>("Skybox Blend Material");
    sky->setTexture("_Tex", w.sky);
    sky->setColor("_Tint", w.tint);
    sky->setFloat("_BlendCubemaps", 0);
    sky->setFloat("_Rotation", 20);
    e.render().skybox = sky;
    e.render().ambientLight = {w.ambient, w.ambient, w.ambient * 1.05f, 1};
    e.render().fog = w.fog;
    e.render().fogMode = engine::FogMode::Linear;
    e.render().fogColor = {0.55f, 0.58f, 0.62f, 1};
    e.render().fogStartDistance = 15;
    e.render().fogEndDistance = 170;
    e.render().qualityLevel = 0;  // the roomiest devices' entry: shadows on, full draw distance
    auto sun = engine::SceneManager::find("Sun");
    if (auto light = sun ? sun->get<engine::Light>() : engine::Ref<engine::Light>()) {
        light->color = w.sun;
        light->intensity = w.sunIntensity;
    }
}

struct RouteWindow {
    fs::path data = fs::temp_directory_path() / ("coachline-bench-" + std::to_string(::getpid()));
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::window::GameWindow> window;
    std::string whyNot;

    RouteWindow() {
        app::Options o;
        o.dataDir = data;
        o.windowSize = std::pair(1280, 720);
        o.vsync = false;
        o.scriptFile = "bench";  // a tool's run: the player's window settings stay as they are
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        session = std::make_unique<app::GameSession>(o);
        window = app::window::GameWindow::open(*session, o, whyNot);
        session->engine().scenes().loadFromText("Gameplay offroad New", bench::routeSceneText());
        applyWeather(session->engine(), kWeathers[0]);
    }
    ~RouteWindow() {
        window.reset();
        session.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
};

long peakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// CPU time of every thread of the process (the game's and the rasteriser's), in
// milliseconds: steadier than the frame rate on a machine others share.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_RouteLevelFrame(benchmark::State& state) {
    RouteWindow route;
    if (!route.window) {
        state.SkipWithError(("no window: " + route.whyNot).c_str());
        return;
    }
    route.session->engine().render().qualityLevel = static_cast<int>(state.range(0));
    auto camera = engine::SceneManager::find("Chase Camera");
    long frames = 0;
    double cpuAtStart = processCpuMs();
    for (auto _ : state) {
        // The camera drives down the road, so every frame draws a new view.
        camera->transform().translate({0, 0, 0.2f});
        route.window->frame(1.0 / 60);
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = (processCpuMs() - cpuAtStart) / static_cast<double>(std::max(frames, 1L));
    state.counters["peak_MB"] = static_cast<double>(peakMemoryMB());
}
// Route level 1 as the game has it: its scene, its scripts, the bus's physics and the interface over it,
// the whole game stepping on the same cores as the drawing. The camera is the one the level picks.
void BM_GameRouteLevel1(benchmark::State& state) {
    RouteWindow route;
    if (!route.window) {
        state.SkipWithError(("no window: " + route.whyNot).c_str());
        return;
    }
    route.session->engine().scenes().loadNow("Gameplay offroad New");
    for (int i = 0; i < 30; ++i) route.window->frame(1.0 / 60);  // past the level's first frames
    // After them: the level picks a quality level by the device's memory as it starts.
    route.session->engine().render().qualityLevel = static_cast<int>(state.range(0));
    long frames = 0;
    double cpuAtStart = processCpuMs();
    for (auto _ : state) {
        route.window->frame(1.0 / 60);
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = (processCpuMs() - cpuAtStart) / static_cast<double>(std::max(frames, 1L));
    state.counters["peak_MB"] = static_cast<double>(peakMemoryMB());
}
BENCHMARK(BM_GameRouteLevel1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// Level 1 of each driving mode's scene as the game runs it, at the quality the level picks itself.
const char* const kModeScenes[] = {"Gameplay offroad New", "Gameplay2",       "GameplayRace",
                                   "Gameplayparking",      "GameplayClassic", "GameplayOffroad"};
void BM_ModeLevel1(benchmark::State& state) {
    RouteWindow route;
    if (!route.window) {
        state.SkipWithError(("no window: " + route.whyNot).c_str());
        return;
    }
    const char* scene = kModeScenes[state.range(0)];
    state.SetLabel(scene);
    route.session->engine().scenes().loadNow(scene);
    // Past the intro's first seconds, where the level has laid out its bus, people and traffic.
    for (int i = 0; i < 120; ++i) route.window->frame(1.0 / 60);
    long frames = 0;
    double cpuAtStart = processCpuMs();
    for (auto _ : state) {
        route.window->frame(1.0 / 60);
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = (processCpuMs() - cpuAtStart) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_ModeLevel1)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// The argument is the quality level: 0 with shadows from a 2048 map, 1 with a 1024 map, 2 without.
BENCHMARK(BM_RouteLevelFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

int saveShots(const fs::path& folder) {
    RouteWindow route;
    if (!route.window) {
        std::fprintf(stderr, "no window: %s\n", route.whyNot.c_str());
        return 1;
    }
    for (const Weather& w : kWeathers) {
        applyWeather(route.session->engine(), w);
        route.window->frame(1.0 / 60);
        if (!route.window->screenshot(folder / (std::string("route-") + w.name + ".png"))) return 1;
    }
    return 0;
}

// A fixed number of frames at one quality level, for profilers (valgrind --tool=callgrind).
int runFrames(int frames, int quality) {
    RouteWindow route;
    if (!route.window) {
        std::fprintf(stderr, "no window: %s\n", route.whyNot.c_str());
        return 1;
    }
    route.session->engine().render().qualityLevel = quality;
    auto camera = engine::SceneManager::find("Chase Camera");
    auto start = std::chrono::steady_clock::now();
    double cpuAtStart = processCpuMs();
    for (int i = 0; i < frames; ++i) {
        camera->transform().translate({0, 0, 0.2f});
        route.window->frame(1.0 / 60);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d frames at quality %d: %.1f fps, %.2f ms of CPU a frame, peak %ld MB\n", frames, quality,
                frames / seconds, (processCpuMs() - cpuAtStart) / frames, peakMemoryMB());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--shots") return saveShots(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--frames")
        return runFrames(std::atoi(argv[2]), std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
