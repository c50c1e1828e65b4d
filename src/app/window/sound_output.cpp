/*
 * Feeds the game's clips into SDL's audio callback. Both ways of opening run openDevice, which
 * leaves the device paused, and then join on the game thread, which listens to the mixer and lets
 * the device run; the background way also makes clips ahead. From then on started adds voices,
 * update steers them, and mix, on SDL's audio thread, plays them and drops finished ones. The
 * device lock guards the voices, while clips_ stays off the audio thread: each voice holds its own
 * pointer to its clip.
 */
#include "app/window/sound_output.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/window/voice_clips.h"

namespace app::window {

namespace {
// Holds SDL's audio lock for a scope: the audio thread reads the voices.
class DeviceLock {
  public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

float sourceGain(const engine::AudioSource& s) {
    return s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
}

// Keyed by name and length: the same name may be declared once, but a
// layout can give a clip its own length.
std::string clipKey(const engine::AudioClip& clip) {
    return clip.name + "#" + std::to_string(clip.length);
}
}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::open(engine::AudioMixer& mixer, std::string& whyNot,
                                               std::vector<std::filesystem::path> voiceFolders) {
    std::unique_ptr<SoundOutput> out(new SoundOutput(mixer, std::move(voiceFolders)));
    if (!out->openDevice(whyNot)) return nullptr;
    out->join();
    return out;
}

std::unique_ptr<SoundOutput::Opening> SoundOutput::openInBackground(
    engine::AudioMixer& mixer, std::vector<std::filesystem::path> voiceFolders) {
    std::unique_ptr<SoundOutput> out(new SoundOutput(mixer, std::move(voiceFolders)));
    // What will be asked for first: the clips playing as the sound joins, then every declared one.
    std::vector<engine::AudioClip> wanted;
    // The list is copied here because the worker must not touch the mixer. A playing clip may be
    // declared too; prepareClips skips the repeat by its key.
    for (const auto& source : mixer.playingSources())
        if (source && source->clip.valid()) wanted.push_back(source->clip);
    for (const engine::AudioClip& clip : mixer.declaredClips()) wanted.push_back(clip);
    // The future comes from std::async, so destroying an Opening before it is done waits for the
    // worker to end.
    return std::make_unique<Opening>(
        std::async(std::launch::async, [out = std::move(out), wanted = std::move(wanted)]() mutable {
            Opening::Result result;
            if (out->openDevice(result.whyNot)) {
                out->prepareClips(wanted);
                result.sound = std::move(out);
            }
            // SDL keeps its error text per thread; a thread SDL did not start must free it itself.
            SDL_TLSCleanup();
            return result;
        }));
}

bool SoundOutput::Opening::poll(std::unique_ptr<SoundOutput>& sound, std::string& whyNot) {
    // The result can be taken once; later calls return true and leave both arguments as they are.
    if (!pending_.valid()) return true;
    if (pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Result result = pending_.get();
    sound = std::move(result.sound);
    whyNot = std::move(result.whyNot);
    if (sound) sound->join();
    return true;
}

bool SoundOutput::openDevice(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = SDL_GetError();
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = SynthClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SoundOutput::fill;
    want.userdata = this;
    // Only the rate may differ from what was asked; SDL converts format and channels itself, so
    // fill can count on stereo floats, and mix corrects for the rate kept in outputRate_.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        whyNot = SDL_GetError();
        return false;
    }
    outputRate_ = have.freq;
    return true;
}

void SoundOutput::prepareClips(const std::vector<engine::AudioClip>& clips) {
    for (const engine::AudioClip& clip : clips) {
        std::string key = clipKey(clip);
        if (!clip.valid() || clips_.count(key)) continue;
        std::optional<SynthClip> made;
        bool hasWav = false;
        for (const std::filesystem::path& folder : voiceFolders_) {
            std::filesystem::path file = folder / (clip.name + ".wav");
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            // Remembers that a file exists even if reading it fails: no synthesised sound is
            // stored then, and clipFor tries the clip afresh.
            hasWav = true;
            std::string whyNot;
            made = readVoiceClip(file, clip.length, whyNot);
            break;
        }
        if (!hasWav) made = synthesiseClip(clip.name, clip.length);
        if (made) clips_.emplace(std::move(key), std::make_shared<const SynthClip>(std::move(*made)));
    }
}

void SoundOutput::join() {
    listener_ =
        mixer_.clipStarted.add([this](const engine::AudioSource& source, const engine::AudioClip& clip,
                                      bool oneShot) { started(source, clip, oneShot); });
    // Sources already playing when the sound starts (the menu music) join at their playhead.
    for (const auto& source : mixer_.playingSources())
        if (source && source->isPlaying()) started(*source, source->clip, false, source->time());
    SDL_PauseAudioDevice(device_, 0);
}

SoundOutput::~SoundOutput() {
    // Order matters: first no new voice may arrive, then closing the device ends the callback, and
    // only after that are the voices it reads destroyed with the members.
    if (listener_) mixer_.clipStarted.remove(listener_);
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const SynthClip> SoundOutput::clipFor(const engine::AudioClip& clip) {
    std::string key = clipKey(clip);
    auto it = clips_.find(key);
    if (it == clips_.end())
        it = clips_
                 .emplace(key,
                          std::make_shared<const SynthClip>(loadClip(clip.name, clip.length, voiceFolders_)))
                 .first;
    return it->second;
}

void SoundOutput::started(const engine::AudioSource& source, const engine::AudioClip& clip, bool oneShot,
                          float atSeconds) {
    if (!clip.valid()) return;
    Voice v;
    // Fetched before the lock is taken, since making or reading a clip can be slow and the
    // callback would have to wait.
    v.clip = clipFor(clip);
    v.source = engine::Ref<engine::AudioSource>(const_cast<engine::AudioSource&>(source));
    v.oneShot = oneShot;
    v.loop = !oneShot && source.loop;
    v.end = static_cast<double>(clip.length) * SynthClip::kSampleRate;
    v.gain = sourceGain(source);
    // One-shots ignore the source's pitch. A negative pitch becomes 0, which holds the playhead
    // still rather than running backwards.
    v.pitch = oneShot ? 1.0f : std::max(0.0f, source.pitch);
    v.position = static_cast<double>(atSeconds) * SynthClip::kSampleRate;
    DeviceLock lock(device_);
    // A source plays one clip at a time: starting again replaces its voice.
    if (!oneShot)
        std::erase_if(voices_, [&](const Voice& old) { return !old.oneShot && old.source == v.source; });
    voices_.push_back(std::move(v));
}

void SoundOutput::update() {
    DeviceLock lock(device_);
    master_ = mixer_.masterVolume();
    bool pause = mixer_.paused();
    if (pause != devicePaused_) {
        devicePaused_ = pause;
        SDL_PauseAudioDevice(device_, pause ? 1 : 0);
    }
    for (Voice& v : voices_) {
        const engine::AudioSource* s = v.source.get();
        if (!s) continue;
        v.gain = sourceGain(*s);
        if (v.oneShot) continue;
        v.paused = s->isPaused();
        v.pitch = std::max(0.0f, s->pitch);
        v.loop = s->loop;
    }
    // A one-shot plays out even when its source stops; a source's own clip
    // ends with the source, or with the source's object.
    std::erase_if(voices_, [](const Voice& v) {
        const engine::AudioSource* s = v.source.get();
        if (v.oneShot) return false;
        // Pause is checked apart from playing, because a paused source must keep its voice to
        // resume at the same position.
        return !s || (!s->isPlaying() && !s->isPaused());
    });
}

void SoundOutput::setBus(const BusSoundState& bus) {
    DeviceLock lock(device_);
    bus_ = bus;
}

int SoundOutput::voiceCount() const {
    DeviceLock lock(device_);
    return static_cast<int>(voices_.size());
}

// SDL calls this with the device lock held. The length is in bytes, two 4-byte floats a frame:
// 8192 bytes are 1024 frames. The buffer starts at zero because mix adds to it.
void SoundOutput::fill(void* self, Uint8* stream, int length) {
    auto* out = reinterpret_cast<float*>(stream);
    int frames = length / static_cast<int>(2 * sizeof(float));
    std::fill(out, out + frames * 2, 0.0f);
    static_cast<SoundOutput*>(self)->mix(out, frames);
}

void SoundOutput::mix(float* out, int frames) {
    // Clip samples per output frame: a device at twice the clips' rate gives 0.5, so at pitch 1
    // each sample is used for two frames.
    const double rateRatio = static_cast<double>(SynthClip::kSampleRate) / outputRate_;
    for (Voice& v : voices_) {
        if (v.paused || v.gain <= 0 || v.clip->samples.empty()) {
            // Silent voices still move on, so unmuting picks a clip up where it would have been
            // and a one-shot ends on time; paused ones stand still.
            if (!v.paused) v.position += frames * rateRatio * v.pitch;
            continue;
        }
        float gain = v.gain * master_;
        double step = rateRatio * v.pitch;
        for (int f = 0; f < frames; ++f) {
            if (!v.loop && v.position >= v.end) break;
            float s = v.clip->sample(static_cast<size_t>(v.position)) * gain;
            out[2 * f] += s;
            out[2 * f + 1] += s;
            v.position += step;
            // Wraps with fmod to keep the overshoot, 100.5 of 100 going on at 0.5, which holds the
            // loop's timing. An end of 0 is left out, since fmod by 0 gives no number.
            if (v.loop && v.end > 0 && v.position >= v.end) v.position = std::fmod(v.position, v.end);
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.end; });
    engine_.render(out, frames, outputRate_, bus_, master_);
    // Voices and engine add up and can pass full scale, so the cut comes after the last of them.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace app::window
