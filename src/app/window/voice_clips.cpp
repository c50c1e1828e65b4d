/*
 * Turns a WAV file into a clip for the mixer, with synthesis as the fallback. loadClip walks the
 * folders, hands the first matching file to readVoiceClip, and logs the reason left in whyNot if
 * that file is refused. readVoiceClip loads the whole file, walks its chunks for the format and
 * the samples, then mixes the channels down and resamples. Its data pointer looks into the loaded
 * bytes, so they must outlive the conversion.
 */
#include "app/window/voice_clips.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "app/session.h"
#include "engine/log.h"

namespace app::window {

namespace {

// The top byte is widened before its shift: 0x80 shifted by 24 does not fit a signed int.
uint32_t little32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t little16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::optional<SynthClip> readVoiceClip(const std::filesystem::path& wav, float length, std::string& whyNot) {
    std::ifstream in(wav, std::ios::binary);
    if (!in) {
        whyNot = "it cannot be opened";
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        whyNot = "it is not a WAV file";
        return std::nullopt;
    }
    int channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataBytes = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = little32(&bytes[at + 4]);
        const unsigned char* body = &bytes[at + 8];
        size_t left = bytes.size() - (at + 8);
        // The fields read below reach 16 bytes into the body, so both the declared size and the
        // bytes left must cover them.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && left >= 16) {
            if (little16(body) != 1) {
                whyNot = "its samples are not plain PCM";
                return std::nullopt;
            }
            channels = little16(body + 2);
            rate = little32(body + 4);
            bits = little16(body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // A writer that streams its output leaves a placeholder size: the data runs to the end.
            data = body;
            dataBytes = std::min<size_t>(size, left);
            // The walk ends at the samples, so a file whose format chunk comes after them is
            // refused below with channels still 0.
            break;
        }
        // Chunk bodies are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    if (!data || channels < 1 || channels > 2 || rate == 0 || (bits != 8 && bits != 16)) {
        whyNot = "it has no 8- or 16-bit PCM samples in one or two channels";
        return std::nullopt;
    }
    // 16-bit stereo takes 2 * 16 / 8 = 4 bytes a frame; the division below drops a partial frame
    // at the end.
    const size_t frameBytes = static_cast<size_t>(channels * bits / 8);
    const size_t frames = dataBytes / frameBytes;
    auto frameAt = [&](size_t f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            const unsigned char* s = data + f * frameBytes + static_cast<size_t>(c * bits / 8);
            // 8-bit samples are unsigned with silence at 128, 16-bit ones are signed around 0.
            sum += bits == 16 ? static_cast<int16_t>(little16(s)) / 32768.0f : (s[0] - 128) / 128.0f;
        }
        return sum / static_cast<float>(channels);
    };

    SynthClip clip;
    clip.length = length;
    clip.voice = "spoken";
    // Resampled to the mixer's rate by straight-line steps between the file's samples.
    const double step = static_cast<double>(rate) / SynthClip::kSampleRate;
    // A file at twice the mixer's rate has a step of 2, so 1000 frames become 500 samples.
    const size_t spoken =
        frames == 0 ? 0 : static_cast<size_t>(std::ceil(static_cast<double>(frames) / step));
    // Speech longer than the asked length is kept whole, though clip.length stays as asked.
    const size_t total = std::max(spoken, static_cast<size_t>(std::ceil(length * SynthClip::kSampleRate)));
    clip.samples.assign(std::max<size_t>(total, 1), 0);
    for (size_t i = 0; i < spoken; ++i) {
        double x = static_cast<double>(i) * step;
        size_t f = std::min(static_cast<size_t>(x), frames - 1);
        float t = static_cast<float>(x - static_cast<double>(f));
        // The last frame has no successor and is blended with itself.
        float a = frameAt(f), b = frameAt(std::min(f + 1, frames - 1));
        clip.samples[i] = static_cast<int16_t>(std::clamp(a + (b - a) * t, -1.0f, 1.0f) * 32767.0f);
    }
    return clip;
}

SynthClip loadClip(std::string_view name, float length, const std::vector<std::filesystem::path>& folders) {
    for (const std::filesystem::path& folder : folders) {
        std::filesystem::path file = folder / (std::string(name) + ".wav");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::string whyNot;
        if (auto clip = readVoiceClip(file, length, whyNot)) return std::move(*clip);
        engine::Log::warning("Sound: \"" + file.string() + "\" cannot be played (" + whyNot +
                             "); the clip \"" + std::string(name) + "\" is synthesised");
        // A refused file ends the search, so a later folder's file of the same name is not tried.
        break;
    }
    return synthesiseClip(name, length);
}

std::vector<std::filesystem::path> voiceFolders() {
    std::vector<std::filesystem::path> folders{assetFolder() / "sounds" / "voices"};
#ifdef COACHLINE_VOICE_DIR
    folders.emplace_back(COACHLINE_VOICE_DIR);
#endif
    return folders;
}

}  // namespace app::window
