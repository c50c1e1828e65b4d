#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "app/window/sound_synth.h"

namespace app::window {

// Spoken lines are rendered at build time (espeak-ng) into WAV files named
// after their clips ("voice checkpost1.wav"). Reads one: 8- or 16-bit PCM,
// mono or stereo, any rate, made mono at SynthClip::kSampleRate and padded
// with silence to `length` seconds. Empty, with the reason in `whyNot`, when
// the file cannot be read as such.
std::optional<SynthClip> readVoiceClip(const std::filesystem::path& wav, float length, std::string& whyNot);

// A clip's sound: the WAV named after it in the first of `folders` that has
// one, otherwise the synthesised sound of its name. A WAV that cannot be read
// is logged once in one line, and the clip is synthesised.
SynthClip loadClip(std::string_view name, float length, const std::vector<std::filesystem::path>& folders);

// Where the game looks for its spoken lines: beside its assets (an installed
// game), then the build tree.
std::vector<std::filesystem::path> voiceFolders();

}  // namespace app::window
