/*
 * Tracks which sources are sounding by counting clip lengths down, and tells listeners when to
 * start a voice. A source asked to play checks its clip, sets its playhead or one-shot timer,
 * enters the mixer's playing list and then raises clipStarted. The mixer's advance lets the listed
 * sources move their timers by the given delta and drops those that have finished. Lengths come
 * from loadClips, so a name looked up before that call gets the one-second default.
 */
#include "engine/audio.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

void AudioMixer::setMasterVolume(float v) {
    masterVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioMixer::loadClips(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A list that cannot be opened is accepted silently; lookups then use the default length.
    if (!in) return;
    // The false argument turns parse exceptions off, so malformed JSON comes back as a discarded
    // value and is caught below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::error("Sound list \"" + file.string() + "\" is not a JSON object; clip lengths default to 1 s");
        return;
    }
    for (const auto& [name, length] : doc.items()) {
        // The type test comes first because get throws on a non-number. A bad entry is logged and
        // skipped while the rest still load.
        if (length.is_number() && length.get<double>() >= 0) {
            clipLengths_[name] = length.get<float>();
        } else {
            Log::error("Sound list \"" + file.string() + "\": clip \"" + name +
                       "\" needs a length in seconds");
        }
    }
}

std::vector<AudioClip> AudioMixer::declaredClips() const {
    std::vector<AudioClip> clips;
    clips.reserve(clipLengths_.size());
    for (const auto& [name, length] : clipLengths_) clips.push_back({name, length});
    return clips;
}

AudioClip AudioMixer::clip(std::string_view name) {
    if (name.empty()) return {};
    auto it = clipLengths_.find(name);
    if (it == clipLengths_.end()) {
        Log::warning("Sound clip \"" + std::string(name) + "\" is not in the sound list; it plays for 1 s");
        // Storing the default makes the next lookup of this name succeed, which is what limits the
        // warning to one.
        it = clipLengths_.emplace(std::string(name), 1.0f).first;
    }
    return {std::string(name), it->second};
}

void AudioMixer::startedPlaying(AudioSource& source) {
    Ref<AudioSource> ref(source);
    // A second entry for the same source would advance its timers twice per frame.
    if (std::find(playing_.begin(), playing_.end(), ref) == playing_.end()) playing_.push_back(ref);
}

void AudioMixer::advance(double realDelta) {
    if (paused_) return;
    for (size_t i = 0; i < playing_.size(); ++i)
        if (AudioSource* s = playing_[i].get()) s->advance(realDelta);
    // A paused source keeps playing_ set and so stays listed; a stopped one stays until its
    // one-shot time has run out.
    std::erase_if(playing_, [](const Ref<AudioSource>& r) {
        AudioSource* s = r.get();
        return !s || (!s->playing_ && s->oneShotLeft_ <= 0);
    });
}

int AudioMixer::playingCount() const {
    return static_cast<int>(std::count_if(playing_.begin(), playing_.end(),
                                          [](const Ref<AudioSource>& r) { return r && r->isPlaying(); }));
}

void AudioSource::describe(Layout<AudioSource>& l) {
    l.field(COACHLINE_FIELD(AudioSource, clip));
    l.field(COACHLINE_FIELD(AudioSource, volume));
    l.field(COACHLINE_FIELD(AudioSource, pitch));
    l.field(COACHLINE_FIELD(AudioSource, loop));
    l.field(COACHLINE_FIELD(AudioSource, mute));
    l.field(COACHLINE_FIELD(AudioSource, playOnAwake));
    l.op("Play", &AudioSource::play);
    l.op("Stop", &AudioSource::stop);
    l.op("Pause", &AudioSource::pause);
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::play() {
    if (!isLive() || !clip.valid()) return;
    playing_ = true;
    paused_ = false;
    playhead_ = 0;
    auto& mixer = Engine::current().audio();
    // Listing comes before the event, so a handler already finds this source in playingSources.
    mixer.startedPlaying(*this);
    mixer.clipStarted(*this, clip, false);
}

void AudioSource::playOneShot(const AudioClip& oneShot) {
    if (!isLive() || !oneShot.valid()) return;
    lastOneShot_ = oneShot.name;
    // One timer covers overlapping one-shots by keeping the longest: 0.5 s left and a new 2 s clip
    // give 2 s.
    oneShotLeft_ = std::max(oneShotLeft_, oneShot.length);
    auto& mixer = Engine::current().audio();
    mixer.startedPlaying(*this);
    mixer.clipStarted(*this, oneShot, true);
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    playhead_ = 0;
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::advance(double realDelta) {
    // This runs before the pause test, so one-shots run down even while the main clip is paused or
    // stopped.
    if (oneShotLeft_ > 0) oneShotLeft_ -= static_cast<float>(realDelta);
    if (!playing_ || paused_) return;
    playhead_ += static_cast<float>(realDelta) * std::max(0.0f, pitch);
    if (playhead_ >= clip.length) {
        // With a length of 2, a playhead of 2.2 wraps to 0.2. A zero length ends even a looping
        // clip, because fmod by zero gives NaN.
        if (loop && clip.length > 0) {
            playhead_ = std::fmod(playhead_, clip.length);
        } else {
            playing_ = false;
            playhead_ = 0;
        }
    }
}

void FieldTraits<AudioClip>::bind(AudioClip& out, const LayoutValue& v, BindContext& ctx) {
    out = {};
    if (v.isNull()) return;
    std::string name;
    if (v.asString(name)) {
        out = Engine::current().audio().clip(name);
        return;
    }
    // The object form takes its length from the layout, 1 s if absent, without consulting the
    // mixer's table.
    if (v.isObject() && v.has("name") && v.member("name").asString(name)) {
        float length = 1;
        if (v.has("length") && !v.member("length").asFloat(length))
            ctx.problem("clip length must be a number");
        out = {name, length};
        return;
    }
    ctx.problem("expected a clip name, found " + v.dump());
}

}  // namespace engine
