#pragma once

#include <SDL.h>

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/bus_sound.h"
#include "app/window/sound_synth.h"
#include "engine/audio.h"

namespace app::window {

// Plays what the game's audio sources play, through SDL's audio device, at
// the mixer's master volume. The game thread starts and steers voices once a
// frame; SDL's audio thread mixes them under the device lock.
class SoundOutput {
  public:
    // Empty (with the reason in `whyNot`) when no audio device can be opened;
    // the game then runs silent.
    // A clip plays the WAV named after it in the first of `voiceFolders` that has one
    // (the spoken lines), otherwise the sound synthesised from its name.
    static std::unique_ptr<SoundOutput> open(engine::AudioMixer& mixer, std::string& whyNot,
                                             std::vector<std::filesystem::path> voiceFolders = {});
    // The same, with the device found and opened on a thread of its own (ALSA
    // probes every card, which can take longer than several frames): `poll`
    // it once a frame on the game thread until it is done.
    class Opening;
    static std::unique_ptr<Opening> openInBackground(engine::AudioMixer& mixer,
                                                     std::vector<std::filesystem::path> voiceFolders = {});
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Once a frame: follows each source's volume, pitch, pause and stop, the
    // master volume and the mixer's pause.
    void update();
    int voiceCount() const;
    // The player's bus this frame, for the engine and tyre sound.
    void setBus(const BusSoundState& bus);
    // The sound a clip plays, made (or read) the first time it is asked for.
    std::shared_ptr<const SynthClip> clipFor(const engine::AudioClip& clip);

  private:
    struct Voice {
        std::shared_ptr<const SynthClip> clip;
        engine::Ref<engine::AudioSource> source;
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
        double position = 0;  // in samples of the clip
        double end = 0;       // samples until a clip that does not loop ends
        float gain = 1;
        float pitch = 1;
    };

    SoundOutput(engine::AudioMixer& mixer, std::vector<std::filesystem::path> voiceFolders)
        : mixer_(mixer), voiceFolders_(std::move(voiceFolders)) {}
    // The device, opened paused: safe on any thread, as nothing of the game is touched.
    bool openDevice(std::string& whyNot);
    // Makes the sounds of `clips` ahead of their first play, off the game thread: a
    // synthesised clip takes milliseconds, and several at once were a frame's hitch.
    // A WAV that cannot be read is left to clipFor, which reports it on the game thread.
    void prepareClips(const std::vector<engine::AudioClip>& clips);
    // On the game thread: follows the mixer from now on and lets the device play.
    void join();
    void started(const engine::AudioSource& source, const engine::AudioClip& clip, bool oneShot,
                 float atSeconds = 0);
    static void fill(void* self, Uint8* stream, int length);
    void mix(float* out, int frames);

    engine::AudioMixer& mixer_;
    std::vector<std::filesystem::path> voiceFolders_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    int outputRate_ = SynthClip::kSampleRate;
    int listener_ = 0;
    bool devicePaused_ = false;
    float master_ = 1;
    std::map<std::string, std::shared_ptr<const SynthClip>, std::less<>> clips_;
    std::vector<Voice> voices_;  // guarded by the device lock
    BusSoundState bus_;          // guarded by the device lock
    EngineVoice engine_;         // used by the audio thread only
};

class SoundOutput::Opening {
  public:
    struct Result {
        std::unique_ptr<SoundOutput> sound;
        std::string whyNot;
    };
    explicit Opening(std::future<Result> pending) : pending_(std::move(pending)) {}
    // True once the opening is over: `sound` is then the open sound, or empty
    // with the reason in `whyNot`.
    bool poll(std::unique_ptr<SoundOutput>& sound, std::string& whyNot);

  private:
    std::future<Result> pending_;
};

}  // namespace app::window
