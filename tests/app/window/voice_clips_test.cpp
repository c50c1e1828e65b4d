// Spoken voice lines: a clip plays the WAV named after it when there is one,
// and the sound synthesised from its name when there is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/window/voice_clips.h"
#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using app::window::SynthClip;

// Builds small tone WAVs in memory, writes them to temporary folders and checks what loadClip
// makes of them: a readable file is resampled and padded to the clip's length, and anything else
// falls back to the synthesised sound with one warning. The last test runs the game's own voice
// table through the same loader. Numbers go in low byte first, as RIFF stores them, and the 32-bit
// writer is two calls of the 16-bit one.
void put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xffff));
    put16(s, static_cast<uint16_t>(v >> 16));
}

// A PCM WAV of a 440 Hz tone, as espeak-ng's files are laid out (an extra chunk before the samples
// stands for the ones other writers add).
std::string toneWav(int rate, int channels, int bits, float seconds, uint32_t dataSizeField = 0) {
    std::string samples;
    int frames = static_cast<int>(seconds * static_cast<float>(rate));
    for (int f = 0; f < frames; ++f) {
        float v = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(f) / static_cast<float>(rate));
        for (int c = 0; c < channels; ++c) {
            // 16-bit samples are signed, but 8-bit ones are unsigned around 128: a peak of 0.5 is
            // stored as 191 and a trough of -0.5 as 64.
            if (bits == 16)
                put16(samples, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
            else
                samples += static_cast<char>(static_cast<uint8_t>(128 + v * 127));
        }
    }
    // These fields add up to the 16 bytes declared for the chunk below. For 22050 Hz mono 16-bit,
    // the byte rate is 44100 and the frame size 2.
    std::string fmt;
    put16(fmt, 1);
    put16(fmt, static_cast<uint16_t>(channels));
    put32(fmt, static_cast<uint32_t>(rate));
    put32(fmt, static_cast<uint32_t>(rate * channels * bits / 8));
    put16(fmt, static_cast<uint16_t>(channels * bits / 8));
    put16(fmt, static_cast<uint16_t>(bits));
    std::string body = "WAVEfmt ";
    put32(body, 16);
    body += fmt + "LIST";
    put32(body, 4);
    body += "INFO";
    body += "data";
    put32(body, dataSizeField ? dataSizeField : static_cast<uint32_t>(samples.size()));
    body += samples;
    std::string wav = "RIFF";
    // The RIFF size counts everything after its own field, so it includes the "WAVE" tag.
    put32(wav, static_cast<uint32_t>(body.size()));
    return wav + body;
}

void writeFile(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // loader opens the file.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Loudest sample in [from, to) on a scale of 0 to 1. An empty range also gives 0, so a check for
// silence means something only once the clip's size is known.
float peak(const SynthClip& c, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to && i < c.samples.size(); ++i)
        p = std::max(p, std::fabs(c.samples[i] / 32768.0f));
    return p;
}

TEST(VoiceClips, AClipWithAWavPlaysItResampledAndPaddedToItsLength) {
    struct Case {
        const char* what;
        int rate, channels, bits;
        uint32_t dataSizeField;
    };
    const Case cases[] = {
        {"espeak-ng's own: 22050 Hz mono 16-bit", 22050, 1, 16, 0},
        {"stereo at the mixer's rate", 44100, 2, 16, 0},
        {"8-bit at 11025 Hz", 11025, 1, 8, 0},
        {"a streamed file's placeholder size", 22050, 1, 16, 0x7ffff000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder voices;
        writeFile(voices.path() / "voice checkpost3.wav",
                  toneWav(c.rate, c.channels, c.bits, 0.5f, c.dataSizeField));
        // The first folder is never created, so the search has to go on to the second.
        SynthClip clip =
            app::window::loadClip("voice checkpost3", 2.5f, {voices.path() / "none", voices.path()});
        EXPECT_EQ(clip.voice, "spoken");
        EXPECT_EQ(clip.length, 2.5f);
        // One value per frame even for the stereo file: 2.5 s at 44100 Hz is 110250 samples.
        ASSERT_EQ(clip.samples.size(), static_cast<size_t>(2.5f * SynthClip::kSampleRate));
        // The tone lasts 0.5 s, so it ends at sample 22050; the checks keep 10 samples away from
        // that edge, where resampling may blur it.
        const size_t half = SynthClip::kSampleRate / 2;
        EXPECT_NEAR(peak(clip, 0, half - 10), 0.5f, 0.03f) << "the words, at their loudness";
        EXPECT_EQ(peak(clip, half + 10, clip.samples.size()), 0.0f) << "then silence to the clip's end";
        // 440 Hz at 44.1 kHz: a rising zero crossing every 100.2 samples, whatever the file's rate.
        int rising = 0;
        // 440 Hz for half a second is 220 cycles. The crossing at sample 0 has nothing before it
        // and is not counted, hence the tolerance.
        for (size_t i = 1; i < half - 10; ++i) rising += clip.samples[i - 1] < 0 && clip.samples[i] >= 0;
        EXPECT_NEAR(rising, 220, 2);
    }
}

TEST(VoiceClips, WithoutAReadableWavTheClipIsSynthesisedAsBefore) {
    testing_support::TempFolder voices;
    // The reference for every fallback below; the samples are compared exactly, so synthesis must
    // give the same result for the same name and length.
    SynthClip synthesised = app::window::synthesiseClip("voice complaint1", 2);
    EXPECT_EQ(app::window::loadClip("voice complaint1", 2, {voices.path()}).samples, synthesised.samples)
        << "no file";
    EXPECT_EQ(app::window::loadClip("voice complaint1", 2, {}).samples, synthesised.samples) << "no folder";

    // Each case spoils one thing in the header: byte 20 is the low byte of the format tag, and
    // byte 34 that of the bits per sample.
    const std::pair<const char*, std::string> broken[] = {
        {"not a WAV file", "hello"},
        {"not plain PCM",
         [] {
             std::string w = toneWav(22050, 1, 16, 0.1f);
             w[20] = 3;  // IEEE float
             return w;
         }()},
        {"24-bit samples", toneWav(22050, 1, 16, 0.1f).replace(34, 1, 1, char(24))},
    };
    for (const auto& [what, bytes] : broken) {
        SCOPED_TRACE(what);
        // Overwrites the previous case's file, so each round loads only its own bytes.
        writeFile(voices.path() / "voice complaint1.wav", bytes);
        // Starts anew each round, before the load, so that the single warning expected belongs to
        // this file.
        engine::LogCapture log;
        SynthClip clip = app::window::loadClip("voice complaint1", 2, {voices.path()});
        EXPECT_EQ(clip.samples, synthesised.samples);
        EXPECT_NE(clip.voice, "spoken");
        auto warnings = log.texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("voice complaint1.wav\" cannot be played ("), std::string::npos)
            << warnings[0];
        EXPECT_TRUE(warnings[0].ends_with("); the clip \"voice complaint1\" is synthesised")) << warnings[0];
    }
}

// Every line of the voice table is a clip of the sound list, so that it plays for its words' length;
// where the build spoke them (espeak-ng installed), each one loads as spoken.
TEST(VoiceClips, TheVoiceTableMatchesTheSoundListAndTheBuildSpeaksIt) {
    const fs::path sounds = fs::path(COACHLINE_SOURCE_DIR) / "assets" / "sounds";
    nlohmann::json voices = nlohmann::json::parse(std::ifstream(sounds / "voices.json"));
    nlohmann::json lengths = nlohmann::json::parse(std::ifstream(sounds / "clips.json"));
    ASSERT_TRUE(voices.is_object());
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(voices.contains("voice checkpost" + std::to_string(i)));
        EXPECT_TRUE(voices.contains("voice complaint" + std::to_string(i)));
    }
    EXPECT_EQ(voices["voice checkpost4"], "There are 10 Passengers in my bus.");
    int spoken = 0;
    for (const auto& [name, words] : voices.items()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(words.is_string());
        ASSERT_TRUE(lengths.contains(name));
        // About 150 words a minute, as the build speaks them.
        const std::string text = words.get<std::string>();
        // Spaces plus one: "There are 10 Passengers in my bus." has 7 words, so its clip must last
        // at least 2.8 s.
        auto wordCount = std::count(text.begin(), text.end(), ' ') + 1;
        EXPECT_GE(lengths[name].get<float>(), static_cast<float>(wordCount) * 0.4f);
        SynthClip clip = app::window::loadClip(name, lengths[name].get<float>(), app::window::voiceFolders());
        spoken += clip.voice == "spoken";
    }
    // All or nothing: no spoken line skips the test, but a build that spoke only some of them
    // fails it.
    if (spoken == 0)
        GTEST_SKIP() << "espeak-ng was not installed when the game was built: no line was spoken";
    EXPECT_EQ(spoken, static_cast<int>(voices.size()));
}

}  // namespace
