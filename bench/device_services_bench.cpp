// Costs the device services add to a frame: the connectivity check reads the
// network's state every frame (goal: under 0.1 ms), and a photo is
// encoded and written between two frames (goal: a 1280 x 720 photo in under
// 50 ms, so a press costs at most a few dropped frames).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/device.h"
#include "engine/log.h"
#include "platform/photo_gallery.h"
#include "platform/png_file.h"

namespace {

void BM_ReachabilityEveryFrame(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::DeviceInfo::readReachability());
}
BENCHMARK(BM_ReachabilityEveryFrame)->Unit(benchmark::kMicrosecond);

// A picture with some texture, so that compression has work to do.
platform::Picture screenPicture(int width, int height) {
    platform::Picture p = platform::Picture::filled(width, height, {0.2f, 0.4f, 0.6f, 1});
    std::mt19937 noise(7);
    for (size_t i = 0; i < p.rgb.size(); i += 97) p.rgb[i] = static_cast<uint8_t>(noise());
    return p;
}

void BM_EncodePhoto(benchmark::State& state) {
    const auto picture = screenPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(platform::encodePng(picture));
}
BENCHMARK(BM_EncodePhoto)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_SavePhotoToGallery(benchmark::State& state) {
    engine::Log::setTerminalEnabled(false);
    const auto folder =
        std::filesystem::temp_directory_path() / ("coachline-gallery-bench-" + std::to_string(::getpid()));
    platform::PhotoGallery gallery(folder);
    const auto picture = screenPicture(1280, 720);
    for (auto _ : state)
        benchmark::DoNotOptimize(gallery.saveImageToGallery(picture, "MyGallery", "bench.png"));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_SavePhotoToGallery)->Unit(benchmark::kMillisecond);

}  // namespace
