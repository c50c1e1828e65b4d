#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "app/window/bus_sound.h"
#include "app/window/sound_output.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

using app::window::BusSoundState;
using app::window::engineRevolutions;

TEST(BusSound, RevolutionsClimbThroughEachGearAndDropAtTheChangeUp) {
    const float top = 100, band = top / 5;
    EXPECT_EQ(engineRevolutions(0, 1, 5, top), 700);
    EXPECT_LT(engineRevolutions(5, 1, 5, top), engineRevolutions(15, 1, 5, top));
    EXPECT_NEAR(engineRevolutions(band, 1, 5, top), 2300, 1);
    EXPECT_LT(engineRevolutions(band + 1, 2, 5, top), engineRevolutions(band - 1, 1, 5, top) - 600)
        << "the next gear takes the revolutions down";
    EXPECT_GT(engineRevolutions(3, -1, 5, top), 700) << "reversing revs the engine too";
    EXPECT_EQ(engineRevolutions(50, 3, 0, top), 700) << "a bus without gears idles";
}

// The pitch of a mono signal by autocorrelation, searched between 20 and 250 Hz.
float pitchOf(const std::vector<float>& mono, int rate) {
    int shortest = rate / 250, longest = rate / 20;
    size_t window = mono.size() - static_cast<size_t>(longest);
    std::vector<double> correlation(static_cast<size_t>(longest + 1), 0);
    double best = 0;
    for (int lag = shortest; lag <= longest; ++lag) {
        double sum = 0;
        for (size_t i = 0; i < window; ++i) sum += mono[i] * mono[i + static_cast<size_t>(lag)];
        correlation[static_cast<size_t>(lag)] = sum;
        best = std::max(best, sum);
    }
    // The first peak near the best: whole multiples of the period correlate as well.
    for (int lag = shortest + 1; lag < longest; ++lag) {
        double c = correlation[static_cast<size_t>(lag)];
        if (c >= 0.9 * best && c >= correlation[static_cast<size_t>(lag - 1)] &&
            c >= correlation[static_cast<size_t>(lag + 1)])
            return static_cast<float>(rate) / static_cast<float>(lag);
    }
    return 0;
}

class EngineThroughTheDevice : public testing_support::EngineFixture {
  protected:
    // Plays the bus at `revs` through SDL's disk audio driver for 0.7 s and
    // gives back the pitch of the last 0.3 s, as written to the file.
    float renderedPitch(float revs) {
        std::filesystem::path file =
            dir.path() / ("engine-" + std::to_string(static_cast<int>(revs)) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        {
            std::string whyNot;
            auto out = app::window::SoundOutput::open(engine.audio(), whyNot);
            if (!out) {
                ADD_FAILURE() << "the disk audio driver does not open: " << whyNot;
                return 0;
            }
            out->setBus(BusSoundState{true, revs, 0.6f, 0});
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::ifstream in(file, std::ios::binary);
        std::vector<float> stereo;
        float frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) stereo.push_back(frame[0]);
        constexpr int kRate = 44100;
        if (stereo.size() < static_cast<size_t>(kRate / 2)) {
            ADD_FAILURE() << "only " << stereo.size() << " frames were written";
            return 0;
        }
        std::vector<float> tail(stereo.end() - kRate * 3 / 10, stereo.end());
        return pitchOf(tail, kRate);
    }
    testing_support::TempFolder dir;
};

TEST_F(EngineThroughTheDevice, ThePitchRisesWithTheRevolutions) {
    float low = renderedPitch(900), high = renderedPitch(2000);
    EXPECT_NEAR(low, 900 / 20.0f, 3) << "a six-cylinder fires at revs / 20 Hz";
    EXPECT_NEAR(high, 2000 / 20.0f, 5);
    EXPECT_GT(high, low * 1.8f);
}

}  // namespace
