#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    bool valid() const { return !name.empty(); }
};

class AudioSource;

// Engine-wide audio state: the master volume and pause, the clip lengths the
// assets declare, and the sources playing now (the only ones that cost
// anything per frame).
class AudioMixer {
  public:
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float v);
    bool paused() const { return paused_; }
    void setPaused(bool p) { paused_ = p; }

    void loadClips(const std::filesystem::path& file);
    // A clip the assets do not list gets a length of one second and one warning.
    AudioClip clip(std::string_view name);
    // Every clip the sound list declares, at its declared length.
    std::vector<AudioClip> declaredClips() const;

    void advance(double realDelta);
    void startedPlaying(AudioSource& source);
    int playingCount() const;
    // The sources playing now (an entry may read empty until the next advance).
    const std::vector<Ref<AudioSource>>& playingSources() const { return playing_; }
    // Raised when a source starts its clip (oneShot false) or a one-shot clip
    // (true): the window's sound backend starts a voice for it.
    Event<const AudioSource&, const AudioClip&, bool> clipStarted;

  private:
    float masterVolume_ = 1;
    bool paused_ = false;
    std::map<std::string, float, std::less<>> clipLengths_;
    std::vector<Ref<AudioSource>> playing_;
};

class AudioSource : public Component {
    COACHLINE_COMPONENT(AudioSource)
  public:
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void play();
    void playOneShot(const AudioClip& oneShot);
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    float time() const { return playhead_; }
    const std::string& lastOneShot() const { return lastOneShot_; }

    static void describe(Layout<AudioSource>& l);

  protected:
    void awake() override;
    void onDisable() override;

  private:
    friend class AudioMixer;
    void advance(double realDelta);

    bool playing_ = false;
    bool paused_ = false;
    float playhead_ = 0;
    float oneShotLeft_ = 0;
    std::string lastOneShot_;
};

template <>
struct FieldTraits<AudioClip> {
    static void bind(AudioClip& out, const LayoutValue& v, BindContext& ctx);
};

}  // namespace engine
