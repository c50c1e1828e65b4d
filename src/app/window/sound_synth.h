#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app::window {

// A clip's sound, made by the game itself at start from the clip's name: no
// recorded sound ships with the game. A long clip (music, rain) is a pattern
// of at most kMaxPatternSeconds that plays over and over for its length.
struct SynthClip {
    static constexpr int kSampleRate = 44100;
    static constexpr float kMaxPatternSeconds = 8;

    std::vector<int16_t> samples;  // mono
    float length = 0;              // seconds the clip lasts, as the sound list says
    std::string voice;             // which of the generators made it, for tests and the F3 view

    float sample(size_t index) const { return samples[index % samples.size()] / 32768.0f; }
};

// Picks a generator by the words in the name ("horn", "engine", "door",
// "coin", "click", "music", "rain", "street", "thunder", "crash", "siren"; otherwise a
// soft tone pitched by the name) and renders `length` seconds. The same name
// and length always give the same samples.
SynthClip synthesiseClip(std::string_view name, float length);

}  // namespace app::window
