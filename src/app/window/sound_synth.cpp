/*
 * Renders a clip's 16-bit mono samples by arithmetic from its name and length. The name is
 * lowercased and hashed; words found in it choose a generator, and the hash seeds the noise and
 * sets the pitch of some generators. The sample loop then calls the generator once per sample in
 * rising order of time. That order matters, because several generators keep filter state from one
 * call to the next and draw from one shared noise source.
 */
#include "app/window/sound_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace app::window {

namespace {

constexpr float kTwoPi = 6.2831853f;

// A small, fixed noise source, so that every run sounds the same.
class Noise {
  public:
    // Xorshift can never leave zero: a zero state would give -1 on every call, so a zero seed is
    // replaced by 1.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    // Three xorshift steps advance the state, then the remainder 0..20000 is mapped onto -1..1: 0
    // gives -1, 10000 gives 0 and 20000 gives 1.
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ % 20001u) / 10000.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

// FNV-1a over the bytes. Unlike std::hash, its result does not depend on the standard library, so
// pitches and noise seeds stay the same between builds. The unsigned cast keeps bytes above 127
// from being sign-extended.
uint32_t nameHash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// True when one of the words occurs anywhere in the name, even inside a longer word. The
// comparison is case-sensitive, so the name must already be lowercase.
bool has(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return name.find(w) != std::string::npos; });
}

// Short fades at both ends keep a sound from clicking as it starts and stops.
float edgeFade(float t, float length, float fade = 0.01f) {
    // Rises from 0 at t = 0 to 1 at t = fade and falls back to 0 at t = length. When length is
    // under twice the fade, the ramps meet below 1: length 0.02 with fade 0.03 peaks at about
    // 0.33.
    return std::clamp(std::min(t / fade, (length - t) / fade), 0.0f, 1.0f);
}

float square(float phase) {
    return std::sin(phase) >= 0 ? 1.0f : -1.0f;
}

// A frequency with a whole number of cycles in the pattern, so that it loops without a seam.
float loopable(float hz, float pattern) {
    // Rounds to whole cycles, with one cycle as the least: 0.35 Hz over 8 s is 2.8 cycles, so 3
    // are used and 0.375 Hz comes back. The result is therefore never zero and may be divided by.
    return std::max(1.0f, std::round(hz * pattern)) / pattern;
}

using Generator = std::function<float(float t, float pattern, Noise& noise)>;

// A generator with its label. The callable may hold mutable filter state, so one Voice serves one
// rendering from its first sample to its last.
struct Voice {
    const char* name;
    Generator make;
};

// The first matching group wins, so the order of the tests is part of the behaviour: "bus_horn" is
// a horn although it also contains "bus". Put a narrower word before a broader one that it
// contains. Lambdas that need the hash capture it by value, since they outlive this call.
Voice pickVoice(const std::string& name, uint32_t hash) {
    if (has(name, {"horn"}))
        return {"horn", [](float t, float p, Noise&) {
                    float env = edgeFade(t, p, 0.03f);
                    // Two square waves roughly a major third apart (466 / 370 is about 1.26).
                    // Their weights add up to 1, so the peak is 0.35.
                    return env * 0.35f * (0.6f * square(kTwoPi * 370 * t) + 0.4f * square(kTwoPi * 466 * t));
                }};
    if (has(name, {"engine", "motor", "idle", "bus"}))
        return {"engine", [](float t, float p, Noise& n) {
                    // Both rates are fitted to the pattern, so the saw and the throb end where
                    // they began and need no fade at the ends.
                    float f = loopable(48, p), wobble = loopable(6, p);
                    float phase = std::fmod(f * t, 1.0f);
                    float saw = 2 * phase - 1;
                    // Swings the loudness between 0.5 and 1.
                    float throb = 0.75f + 0.25f * std::sin(kTwoPi * wobble * t);
                    return 0.3f * throb * (0.7f * saw + 0.2f * std::sin(kTwoPi * 2 * f * t)) +
                           0.04f * n.next();
                }};
    if (has(name, {"door", "hiss", "air", "brake"}))
        return {"hiss", [low = 0.0f](float t, float p, Noise& n) mutable {
                    // One-pole low-pass: each call moves low 35% of the way to the new noise
                    // value. A smaller factor gives a duller sound, as in the rain and thunder
                    // below.
                    low += 0.35f * (n.next() - low);
                    // Scaling by the pattern makes the decay fit it: about 5% is left at the end,
                    // whatever the length. The floor of 0.05 limits how steep it gets for very
                    // short patterns.
                    float env = std::exp(-3.0f * t / std::max(p, 0.05f)) * edgeFade(t, p, 0.02f);
                    return 0.4f * env * low;
                }};
    if (has(name, {"coin", "cash", "reward", "buy", "unlock", "win"}))
        return {"chime", [](float t, float p, Noise&) {
                    float f = t < 0.08f ? 988.0f : 1319.0f;
                    // Restarts the decay for the second note; without it the higher note would
                    // enter already at about half strength.
                    float local = t < 0.08f ? t : t - 0.08f;
                    return 0.35f * std::exp(-8 * local) * std::sin(kTwoPi * f * t) * edgeFade(t, p, 0.005f);
                }};
    if (has(name, {"click", "button", "tap", "ui", "select"}))
        return {"click", [](float t, float p, Noise&) {
                    // The decay leaves about 5% after 0.05 s, so the sound stays a tick even in a
                    // long clip.
                    return 0.4f * std::exp(-60 * t) * std::sin(kTwoPi * 1800 * t) * edgeFade(t, p, 0.002f);
                }};
    // Stands before the "music" and "city" groups, because "gamemusic" and "city_music" contain
    // those words too.
    if (has(name, {"driving", "city_music", "gamemusic", "level music", "gameplay"}))
        return {"groove", [](float t, float p, Noise& n) {
                    // The levels' music: a walking minor bass under a hi-hat, two beats a second.
                    static constexpr float kBass[8] = {0, 0, 3, 5, 7, 5, 3, -2};
                    // The beat is stretched so that a whole number fits: 8 s gives 16 beats of 0.5
                    // s, and 3.1 s gives 6 beats of about 0.517 s.
                    int beats = std::max(1, static_cast<int>(std::round(p / 0.5f)));
                    float beat = p / static_cast<float>(beats);
                    // The cap covers rounding in the division, which could otherwise give a step
                    // past the last beat.
                    int step = std::min(beats - 1, static_cast<int>(t / beat));
                    float local = t - static_cast<float>(step) * beat;
                    // The table holds semitones relative to 98 Hz: 7 gives about 146.8 Hz and -2
                    // about 87.3 Hz.
                    float f = 98.0f * std::pow(2.0f, kBass[step % 8] / 12.0f);
                    // The fade reaches zero at both ends of a beat, which hides the jump in phase
                    // when the frequency changes.
                    float bass =
                        std::exp(-5 * local) * std::sin(kTwoPi * f * t) * edgeFade(local, beat, 0.004f);
                    // Restarts the hat's decay twice per beat, so it ticks on the beat and halfway
                    // between.
                    float halfBeat = std::fmod(local, beat / 2);
                    float hat = n.next() * std::exp(-60 * halfBeat);
                    return 0.3f * bass + 0.06f * hat;
                }};
    if (has(name, {"music", "theme", "menu", "song", "bgm"}))
        return {"melody", [hash](float t, float p, Noise&) {
                    // A slow arpeggio on a major chord, rooted by the name.
                    static constexpr float kSteps[8] = {0, 4, 7, 12, 7, 4, 0, -5};
                    // The hash picks one of five roots, 0 to 4 semitones above 220 Hz, which is up
                    // to about 277 Hz.
                    float root = 220.0f * std::pow(2.0f, static_cast<float>(hash % 5) / 12.0f);
                    // Same fitting as for the groove's beats: 8 s gives 32 notes, four passes
                    // through the eight steps.
                    int notes = std::max(1, static_cast<int>(std::round(p / 0.25f)));
                    float noteLength = p / static_cast<float>(notes);
                    int note = std::min(notes - 1, static_cast<int>(t / noteLength));
                    float local = t - static_cast<float>(note) * noteLength;
                    float f = root * std::pow(2.0f, kSteps[note % 8] / 12.0f);
                    float env = std::exp(-4 * local) * edgeFade(local, noteLength, 0.005f);
                    // A triangle wave made by folding the phase: it is 1 at phase 0, -1 at 0.5 and
                    // back to 1 at the end of the cycle.
                    float tri = 2 * std::fabs(2 * std::fmod(f * t, 1.0f) - 1) - 1;
                    return 0.25f * env * (0.7f * std::sin(kTwoPi * f * t) + 0.3f * tri);
                }};
    if (has(name, {"rain", "wind"}))
        return {"rain", [low = 0.0f, drop = 0.0f](float, float, Noise& n) mutable {
                    // A steady wash with single drops pattering through it.
                    float white = n.next();
                    low += 0.2f * (white - low);
                    // Only a handful of the 20001 noise values exceed this, which makes roughly
                    // fifteen drops a second at 44100 samples.
                    if (white > 0.9993f) drop = 1;
                    // Halves the drop in about 138 samples, or 3 ms, so each one is a short
                    // patter.
                    drop *= 0.995f;
                    // Subtracting low from white leaves the bright part of the noise, which sets
                    // the drops apart from the dull wash.
                    return 0.3f * low + 0.25f * drop * (white - low);
                }};
    if (has(name, {"street", "traffic", "crowd", "ambience", "city"}))
        return {"city", [low = 0.0f, band = 0.0f, bandLow = 0.0f](float t, float p, Noise& n) mutable {
                    // The town around the bus: a low rumble, cars swelling past every few
                    // seconds, and now and then a far-off horn.
                    float white = n.next();
                    low += 0.02f * (white - low);
                    // A quick smoothing minus a slow one leaves a middle band of the noise, the
                    // sound of tyres in the swell below.
                    band += 0.3f * (white - band);
                    bandLow += 0.05f * (band - bandLow);
                    float passing = loopable(0.35f, p);
                    // The fourth power narrows the peaks: halfway up, at 0.5, the swell is only
                    // 0.0625, so there are quiet gaps between cars.
                    float swell = std::pow(0.5f + 0.5f * std::sin(kTwoPi * passing * t), 4.0f);
                    float horn = 0;
                    // The horns start at 30% and 70% of the pattern, at 2.4 s and 5.6 s when it
                    // lasts 8 s.
                    for (float at : {0.3f, 0.7f}) {
                        float local = t - at * p;
                        if (local >= 0 && local < 0.35f)
                            horn += edgeFade(local, 0.35f, 0.03f) * square(kTwoPi * 415 * t);
                    }
                    return 1.2f * low + 0.25f * swell * (band - bandLow) + 0.04f * horn;
                }};
    if (has(name, {"thunder", "lightning"}))
        return {"thunder", [low = 0.0f](float t, float p, Noise& n) mutable {
                    low += 0.03f * (n.next() - low);
                    // So strong a smoothing leaves only about an eighth of the noise's strength,
                    // hence the gain above 1. The caller clamps stray peaks.
                    return 2.5f * low * std::exp(-2.5f * t / std::max(p, 0.1f)) * edgeFade(t, p, 0.05f);
                }};
    if (has(name, {"crash", "hit", "collide", "accident", "bump"}))
        return {"crash", [](float t, float p, Noise& n) {
                    float thump = std::sin(kTwoPi * 60 * t) * std::exp(-12 * t);
                    return (0.5f * n.next() * std::exp(-9 * t) + 0.5f * thump) * edgeFade(t, p, 0.003f);
                }};
    if (has(name, {"siren", "police", "whistle", "alarm"}))
        return {"siren", [](float t, float p, Noise&) {
                    float sweep = loopable(0.5f, p);
                    // The pitch sweeps 700 ± 250 Hz; integrating it keeps the phase continuous.
                    float phase = kTwoPi * (700 * t - 250 * std::cos(kTwoPi * sweep * t) / (kTwoPi * sweep));
                    return 0.3f * std::sin(phase);
                }};
    return {"tone", [hash](float t, float p, Noise&) {
                // One of twelve semitones from 330 Hz up to about 623 Hz, so that clips with
                // unknown names can be told apart.
                float f = 330.0f * std::pow(2.0f, static_cast<float>(hash % 12) / 12.0f);
                return 0.3f * std::exp(-3 * t) * std::sin(kTwoPi * f * t) * edgeFade(t, p, 0.005f);
            }};
}

}  // namespace

// The hash is taken after lowercasing, so names that differ only in case give the same samples.
// The Voice and the Noise are made anew on each call, so no state carries over from one clip to
// the next.
SynthClip synthesiseClip(std::string_view clipName, float length) {
    std::string name(clipName);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char above 127 may be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    uint32_t hash = nameHash(name);
    Voice voice = pickVoice(name, hash);

    SynthClip clip;
    clip.voice = voice.name;
    clip.length = std::max(0.0f, length);
    // clip.length keeps the full duration while only the pattern is rendered: a 120 s song stores
    // 8 s, or 352800 samples. The lower bound gives a clip of zero length some samples too, which
    // SynthClip::sample needs because it takes the index modulo their count.
    float pattern = std::clamp(clip.length, 0.02f, SynthClip::kMaxPatternSeconds);
    auto count = static_cast<size_t>(std::ceil(pattern * SynthClip::kSampleRate));
    clip.samples.resize(count);
    Noise noise(hash);
    for (size_t i = 0; i < count; ++i) {
        // Computed from the index, not summed up, so rounding errors do not build up along the
        // clip.
        float t = static_cast<float>(i) / SynthClip::kSampleRate;
        // Without the clamp, a loud sum of noise and tone could exceed what int16_t holds in the
        // conversion below.
        float v = std::clamp(voice.make(t, pattern, noise), -1.0f, 1.0f);
        clip.samples[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return clip;
}

}  // namespace app::window
