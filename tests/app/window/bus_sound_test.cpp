/*
 * Checks the bus's sound at two levels. Some tests call the revolutions formula or render a voice
 * straight into memory, where loudness over 10 ms stretches shows indicator ticks and air brake
 * sighs. The voice keeps state from one render to the next, so the order of the calls within a
 * test matters. The others play through SDL's disk driver, read the written file back and measure
 * its silence or pitch.
 */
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

// The five gears share the top speed of 100 evenly, so a gear spans 20. First gear climbs from 700
// at rest to about 2300 at 20; at 21 in second the reading must be over 600 lower than at 19 in
// first.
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

// Renders `seconds` of the bus's sound straight from the voice, left channel only.
std::vector<float> rendered(app::window::EngineVoice& voice, const BusSoundState& state, float seconds) {
    constexpr int kRate = 44100, kBuffer = 1024;
    std::vector<float> mono, stereo(2 * kBuffer);
    // Whole buffers are rendered, so the result may run past the time asked for: 0.3 s is 13230
    // frames, which takes 13 buffers or 13312 frames.
    for (int done = 0; done < static_cast<int>(seconds * kRate); done += kBuffer) {
        std::fill(stereo.begin(), stereo.end(), 0.0f);
        voice.render(stereo.data(), kBuffer, kRate, state, 1);
        for (int f = 0; f < kBuffer; ++f) mono.push_back(stereo[2 * static_cast<size_t>(f)]);
    }
    return mono;
}

// The loudness of each 10 ms of a sound.
std::vector<float> loudness(const std::vector<float>& mono) {
    std::vector<float> out;
    for (size_t at = 0; at + 441 <= mono.size(); at += 441) {
        double sum = 0;
        for (size_t i = at; i < at + 441; ++i) sum += mono[i] * mono[i];
        out.push_back(static_cast<float>(std::sqrt(sum / 441)));
    }
    return out;
}

TEST(BusSound, TheIndicatorTicksTwiceAFlashAndIsSilentOff) {
    app::window::EngineVoice voice;
    BusSoundState off;  // engine off: only the indicator can be heard
    BusSoundState on = off;
    on.indicating = true;
    // Rounded up to 87 buffers this is about 2.02 s, which ends before the off tick that would
    // follow at 2.05 s.
    auto levels = loudness(rendered(voice, on, 2.0f));
    // A tick is a rise past 0.02 from a quieter stretch. The first stretch has no predecessor, so
    // a tick at time 0 is counted here.
    int ticks = levels[0] > 0.02f ? 1 : 0;
    for (size_t i = 1; i < levels.size(); ++i)
        if (levels[i] > 0.02f && levels[i - 1] <= 0.02f) ++ticks;
    EXPECT_EQ(ticks, 5) << "on at 0, 0.8 and 1.6 s, off at 0.45 and 1.25 s";
    auto quiet = loudness(rendered(voice, off, 0.5f));
    // The voice was indicating until this render, so the first 50 ms may still carry the end of a
    // tick and are left out.
    EXPECT_LT(*std::max_element(quiet.begin() + 5, quiet.end()), 0.005f);
}

TEST(BusSound, TheAirBrakesSighWhenTheRunningBusStopsAndWhenTheHandbrakeIsPulled) {
    app::window::EngineVoice voice;
    BusSoundState rolling;
    rolling.engineOn = true;
    rolling.revs = 900;
    rolling.kmh = 30;
    // The samples are dropped: this render lets the voice see the bus moving, so that the later
    // halt is a change.
    rendered(voice, rolling, 0.3f);
    EXPECT_EQ(voice.airBrakeSighs(), 0);
    BusSoundState stopped = rolling;
    stopped.kmh = 0;
    auto engineOnly = loudness(rendered(voice, rolling, 0.2f));
    auto sigh = loudness(rendered(voice, stopped, 0.3f));
    EXPECT_EQ(voice.airBrakeSighs(), 1);
    // Index 3 is the stretch from 30 to 40 ms after the stop. It is compared with the last 10 ms
    // of rolling at the same revs.
    EXPECT_GT(sigh[3], engineOnly.back() * 1.5f) << "the sigh is heard over the idling engine";
    EXPECT_LT(sigh.back(), sigh[3]) << "and dies away";
    rendered(voice, stopped, 1.0f);
    EXPECT_EQ(voice.airBrakeSighs(), 1) << "once per stop";
    BusSoundState parked = stopped;
    parked.parkingBrake = true;
    rendered(voice, parked, 0.5f);
    EXPECT_EQ(voice.airBrakeSighs(), 2) << "the handbrake lets air go too";
    rendered(voice, parked, 0.5f);
    EXPECT_EQ(voice.airBrakeSighs(), 2);
}

// The pitch of a mono signal by autocorrelation, searched between 20 and 250 Hz.
float pitchOf(const std::vector<float>& mono, int rate) {
    // At 44100 Hz the lags run from 176 samples (250 Hz) to 2205 (20 Hz). The signal must be
    // longer than the longest lag, because the window size is unsigned and would wrap round.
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
        // A 100 Hz tone at 44100 Hz peaks at lag 441 and again at 882 and 1323; taking the first
        // peak gives 100 Hz and not 50 or 33.
        if (c >= 0.9 * best && c >= correlation[static_cast<size_t>(lag - 1)] &&
            c >= correlation[static_cast<size_t>(lag + 1)])
            return static_cast<float>(rate) / static_cast<float>(lag);
    }
    return 0;
}

class EngineThroughTheDevice : public testing_support::EngineFixture {
  protected:
    // Plays the bus at `revs` through SDL's disk audio driver for 0.7 s at
    // the mixer's `volume` and gives back the left channel as written to the file.
    std::vector<float> renderedToDisk(float revs, float volume = 1, bool indicating = false) {
        std::filesystem::path file =
            dir.path() / ("engine-" + std::to_string(static_cast<int>(revs)) + ".raw");
        // SDL reads these variables while the audio driver is being opened, so they must be set
        // before that.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        engine.audio().setMasterVolume(volume);
        {
            // The output lives in this inner block so that it is destroyed, and the device closed,
            // before the file is read back.
            std::string whyNot;
            auto out = app::window::SoundOutput::open(engine.audio(), whyNot);
            if (!out) {
                ADD_FAILURE() << "the disk audio driver does not open: " << whyNot;
                return {};
            }
            out->update();
            BusSoundState bus{true, revs, 0.6f, 0};
            bus.indicating = indicating;
            out->setBus(bus);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::ifstream in(file, std::ios::binary);
        std::vector<float> left;
        float frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
        if (left.size() < static_cast<size_t>(kRate / 2))
            ADD_FAILURE() << "only " << left.size() << " frames were written";
        return left;
    }
    // The pitch of the last 0.3 s.
    float renderedPitch(float revs) {
        std::vector<float> left = renderedToDisk(revs);
        // renderedToDisk has already reported the failure; returning here keeps the tail from
        // starting before the first sample.
        if (left.size() < static_cast<size_t>(kRate / 2)) return 0;
        std::vector<float> tail(left.end() - kRate * 3 / 10, left.end());
        return pitchOf(tail, kRate);
    }
    static constexpr int kRate = 44100;
    testing_support::TempFolder dir;
};

TEST_F(EngineThroughTheDevice, TheMixersVolumeTurnsTheEngineAndTheIndicatorDownToo) {
    std::vector<float> muted = renderedToDisk(1200, 0, true);
    ASSERT_FALSE(muted.empty());
    EXPECT_EQ(*std::max_element(muted.begin(), muted.end()), 0.0f) << "muted is silent";
}

TEST_F(EngineThroughTheDevice, ThePitchRisesWithTheRevolutions) {
    float low = renderedPitch(900), high = renderedPitch(2000);
    // Three of the six cylinders fire per turn in a four-stroke engine: 900 / 60 * 3 = 45 Hz, and
    // 2000 revs give 100 Hz.
    EXPECT_NEAR(low, 900 / 20.0f, 3) << "a six-cylinder fires at revs / 20 Hz";
    EXPECT_NEAR(high, 2000 / 20.0f, 5);
    EXPECT_GT(high, low * 1.8f);
}

}  // namespace
