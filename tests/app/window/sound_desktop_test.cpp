/*
 * Covers the window's sound, its focus and close events, and its screenshots. Sound runs from clip
 * names through the synthesiser or a WAV file to a SoundOutput, whose voices follow the engine's
 * audio sources each time update is called. The device tests choose SDL's dummy driver before
 * opening, either directly or in the background with polling. The desktop tests record the
 * callbacks a component receives, and the screenshot test reads its PNG back with stb_image.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <chrono>
#include <thread>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/window/desktop_events.h"
#include "app/window/screenshot.h"
#include "app/window/sound_output.h"
#include "app/window/sound_synth.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

using app::window::SynthClip;

// Returns the loudest sample on a scale of 0 to 1. Dividing first makes -32768 exactly 1 and
// avoids taking its absolute value as a 16-bit number, which would not fit. A clip with no samples
// gives 0 and so fails the audible check.
float peak(const SynthClip& c) {
    float p = 0;
    for (int16_t s : c.samples) p = std::max(p, std::fabs(s / 32768.0f));
    return p;
}

TEST(SoundSynth, EachClipNameGetsItsOwnAudibleRepeatableSound) {
    // Case, underscores and folder names do not stop a word from being found. The driving music
    // gets "groove" while the menu music gets "melody", so the plain word "music" must not win
    // over a more exact match. A name with no known word falls back to "tone".
    const std::pair<const char*, const char*> cases[] = {
        {"BusHorn", "horn"},
        {"engine_idle", "engine"},
        {"DoorOpen", "hiss"},
        {"CoinCollect", "chime"},
        {"ButtonClick", "click"},
        {"MenuMusic", "melody"},
        {"RainLoop", "rain"},
        {"Thunder1", "thunder"},
        {"Crash", "crash"},
        {"PoliceSiren", "siren"},
        {"checkpost_line3", "tone"},
        {"route/driving_music", "groove"},
        {"day/street_ambience", "city"},
    };
    for (auto [name, voice] : cases) {
        SCOPED_TRACE(name);
        SynthClip clip = app::window::synthesiseClip(name, 1.5f);
        EXPECT_EQ(clip.voice, voice);
        EXPECT_EQ(clip.samples.size(), static_cast<size_t>(std::ceil(1.5f * SynthClip::kSampleRate)));
        EXPECT_GT(peak(clip), 0.05f) << "audible";
        // Synthesising the clip again must give identical samples, so any noise in a voice has to
        // come from a fixed seed.
        EXPECT_EQ(app::window::synthesiseClip(name, 1.5f).samples, clip.samples) << "the same every run";
    }
    // The clip still reports its full 95 seconds, while its samples stop at the pattern limit; the
    // two must not be mixed up when working out how long it plays.
    SynthClip music = app::window::synthesiseClip("MenuMusic", 95);
    EXPECT_EQ(music.length, 95);
    EXPECT_EQ(music.samples.size(),
              static_cast<size_t>(SynthClip::kMaxPatternSeconds * SynthClip::kSampleRate))
        << "a long clip is a repeating pattern, not minutes of samples";
}

// A 22050 Hz mono 16-bit WAV of a tenth of a second of a square wave.
std::string squareWaveWav() {
    std::string wav = "RIFF";
    // Appends the low byte first, as WAV files store their numbers, whatever the byte order of the
    // machine.
    auto put = [&wav](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of headers plus 2205 samples of 2
    // bytes, 4410 in all.
    put(36 + 4410, 4);
    wav += "WAVEfmt ";
    // In order: the format chunk's size, PCM, one channel, the sample rate, bytes per second
    // (22050 * 2), bytes per sample frame and bits per sample. A wrong width here would shift
    // every field after it.
    put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(4410, 4);
    // The sign flips every 25 samples, so a cycle takes 50 and the tone is 441 Hz. As 16-bit
    // numbers the two values are 8192 and -8192, a quarter of full volume.
    for (int i = 0; i < 2205; ++i) put((i / 25) % 2 ? 0x2000 : 0xE000, 2);
    return wav;
}

class SoundOpeningTest : public testing_support::EngineFixture {
  protected:
    // Polls as the window does, a frame at a time, for up to five seconds: whether it finished.
    static bool waitForDevice(app::window::SoundOutput::Opening& opening,
                              std::unique_ptr<app::window::SoundOutput>& sound, std::string& why) {
        // 500 tries with a pause of 10 milliseconds make up the five seconds. Reaching the end
        // means the opening never finished, which is not the same as finishing without a device.
        for (int tries = 0; tries < 500; ++tries) {
            // A true result means just that the opening is over. The sound pointer may still be
            // empty, with the reason in why, so callers have to check both.
            if (opening.poll(sound, why)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Opens the device and waits for it, adding a test failure if it is late or missing. The
    // result can then be null, so callers must check it before use.
    std::unique_ptr<app::window::SoundOutput> openBeside(std::vector<std::filesystem::path> voices = {}) {
        auto opening = app::window::SoundOutput::openInBackground(engine.audio(), std::move(voices));
        std::unique_ptr<app::window::SoundOutput> sound;
        std::string why;
        bool done = waitForDevice(*opening, sound, why);
        EXPECT_TRUE(done) << "the device took over five seconds to open";
        if (done && !sound) ADD_FAILURE() << "no audio device: " << why;
        return sound;
    }
};

// The declared clips are made beside the game as the device opens; what they play, and a
// WAV that cannot be read being reported on the game thread, are as for a clip made on first play.
TEST_F(SoundOpeningTest, ClipsMadeAheadPlayTheSameAndABrokenWavIsStillReportedOnce) {
    // SDL reads this variable when its audio starts, so it has to be set before the device is
    // opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempFolder assets;
    assets.write("clips.json", R"({"voice checkpost1": 6.5, "voice checkpost2": 5.5, "BusHorn": 1})");
    // The clip list must be loaded, and the voice files written, before the opening starts, since
    // that is when the declared clips are made.
    engine.audio().loadClips(assets.path() / "clips.json");
    testing_support::TempFolder voices;
    voices.write("voice checkpost1.wav", squareWaveWav());
    voices.write("voice checkpost2.wav", "hello");
    auto sound = openBeside({voices.path()});
    // The helper has already recorded the failure; returning here avoids using a null pointer.
    if (!sound) return;
    EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty()) << "nothing is logged off the game thread";
    EXPECT_EQ(sound->clipFor({"voice checkpost1", 6.5f})->voice, "spoken");
    EXPECT_EQ(sound->clipFor({"BusHorn", 1})->voice, "horn");
    // The unreadable WAV falls back to a synthesised voice, and asking for the clip is what brings
    // out the warning.
    EXPECT_NE(sound->clipFor({"voice checkpost2", 5.5f})->voice, "spoken");
    // Asked for a second time so that the count below proves the warning is not repeated.
    sound->clipFor({"voice checkpost2", 5.5f});
    auto warnings = log.texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("voice checkpost2.wav\" cannot be played ("), std::string::npos)
        << warnings[0];
}

TEST_F(SoundOpeningTest, ADeviceOpenedBesideTheGameJoinsWhatAlreadyPlaysOncePolled) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& music = make("Music").add<engine::AudioSource>();
    music.clip = {"MenuMusic", 30};
    music.loop = true;
    // The music starts before there is any device, so the output must pick up sources that are
    // already playing, not just new starts.
    music.play();
    auto opening = app::window::SoundOutput::openInBackground(engine.audio());
    std::unique_ptr<app::window::SoundOutput> sound;
    std::string why;
    ASSERT_TRUE(waitForDevice(*opening, sound, why)) << "the device took over five seconds to open";
    if (!sound) GTEST_SKIP() << "no audio device: " << why;
    EXPECT_TRUE(opening->poll(sound, why)) << "once done it stays done";
    // Finishing the poll does not start any voices by itself; the output matches them to the
    // playing sources here.
    sound->update();
    EXPECT_EQ(sound->voiceCount(), 1) << "the music that played before the device opened joins it";
}

// SDL's dummy audio driver: a real device that plays into nothing, on any machine.
class SoundOutputTest : public testing_support::EngineFixture {
  protected:
    // The skip has to happen in SetUp, since GoogleTest then leaves out the test body, which uses
    // sound without checking it.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        sound = app::window::SoundOutput::open(engine.audio(), why);
        if (!sound) GTEST_SKIP() << "no audio device: " << why;
    }
    // Belongs to the derived class, so it is destroyed before the engine in the base class whose
    // audio it was opened on.
    std::unique_ptr<app::window::SoundOutput> sound;
};

TEST_F(SoundOutputTest, VoicesFollowTheSourcesThatPlay) {
    auto& music = make("Music").add<engine::AudioSource>();
    music.clip = {"MenuMusic", 30};
    music.loop = true;
    auto& horn = make("Horn").add<engine::AudioSource>();
    music.play();
    horn.playOneShot({"BusHorn", 5});
    // Play calls change the sources alone; the voice count catches up at each update, which is why
    // one comes before every check.
    sound->update();
    EXPECT_EQ(sound->voiceCount(), 2);
    music.play();  // playing again restarts the one voice
    sound->update();
    EXPECT_EQ(sound->voiceCount(), 2);
    music.pause();
    sound->update();
    EXPECT_EQ(sound->voiceCount(), 2) << "a paused source keeps its place";
    music.stop();
    sound->update();
    EXPECT_EQ(sound->voiceCount(), 1) << "the horn's one-shot plays out";
    // The destroy is followed by a stepped frame so that the source is really gone. The horn
    // reference must not be used after this.
    find("Horn")->destroy();
    stepFrames(1);
    sound->update();
    EXPECT_EQ(sound->voiceCount(), 1) << "even when its source is gone";
}

// The sound layer plays a spoken line from its voice folders and synthesises the rest.
TEST(SoundOutputVoices, AClipWithAWavInTheVoiceFoldersPlaysItAndTheOthersAreSynthesised) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempFolder voices;
    voices.write("voice checkpost1.wav", squareWaveWav());

    // Declared before the sound output so that it is destroyed after it.
    engine::Engine engine;
    std::string why;
    auto sound = app::window::SoundOutput::open(engine.audio(), why, {voices.path()});
    if (!sound) GTEST_SKIP() << "no audio device: " << why;
    EXPECT_EQ(sound->clipFor({"voice checkpost1", 6.5f})->voice, "spoken");
    EXPECT_EQ(sound->clipFor({"voice checkpost2", 5.5f})->voice, "tone") << "no WAV: the synthesised tone";
    EXPECT_EQ(sound->clipFor({"BusHorn", 1})->voice, "horn");
}

// Writes down the application callbacks in the order they arrive. It has no fields to load, so its
// describe is empty.
class Recorder : public engine::Component {
    COACHLINE_COMPONENT(Recorder)
  public:
    std::vector<std::string> events;
    static void describe(engine::Layout<Recorder>&) {}

  protected:
    void applicationPause(bool p) override { events.push_back(p ? "pause" : "resume"); }
    void applicationFocus(bool f) override { events.push_back(f ? "focus" : "blur"); }
    void applicationQuit() override { events.push_back("quit"); }
};

class DesktopEventsTest : public testing_support::EngineFixture {
  protected:
    // The type has to be registered before a test adds a Recorder to an object.
    DesktopEventsTest() { engine::TypeRegistry::instance().add<Recorder>(); }
};

TEST_F(DesktopEventsTest, TheWindowsFortunesReachTheGameAsAppEventsOnce) {
    auto& r = make("R").add<Recorder>();
    app::window::DesktopEvents desktop(engine);
    // Losing focus gives "blur" then "pause", and regaining it gives "resume" then "focus".
    // Minimising and restoring send the same pairs. The second focus(false), the second
    // minimised(true) and the focus(true) after restoring change nothing, so they add no events.
    desktop.focus(false);
    desktop.focus(false);
    desktop.focus(true);
    desktop.minimised(true);
    desktop.minimised(true);
    desktop.minimised(false);
    desktop.focus(true);
    desktop.closeRequested();
    EXPECT_EQ(r.events, (std::vector<std::string>{"blur", "pause", "resume", "focus", "blur", "pause",
                                                  "resume", "focus", "quit"}));
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(engine.transcript().contains("window minimised"));
}

TEST(Screenshot, APngHoldsThePicturesPixelsAndABadPlaceIsOneLine) {
    engine::Log::setTerminalEnabled(false);
    engine::LogCapture log;
    testing_support::TempFolder dir;
    app::window::Picture p{3, 2, {}};
    // Each of the six pixels gets its own red and green, from 0, 255 up to 200, 250, so a flipped,
    // mirrored or shifted picture cannot match.
    for (int i = 0; i < 6; ++i) p.rgba.insert(p.rgba.end(), {uint8_t(i * 40), uint8_t(255 - i), 7, 255});
    auto file = dir.path() / "shot.png";
    ASSERT_TRUE(app::window::savePng(p, file));
    int w = 0, h = 0, n = 0;
    // The 4 asks stb_image for RGBA whatever the file holds, giving 3 * 2 * 4 = 24 bytes to
    // compare. The buffer belongs to stb_image, so the pointer frees it with stbi_image_free.
    std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(file.c_str(), &w, &h, &n, 4),
                                                         stbi_image_free);
    ASSERT_TRUE(data);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint8_t>(data.get(), data.get() + 24), p.rgba);
    // A finished save must leave no partial file beside the picture.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png.part"));

    // The parent folders do not exist, and savePng is expected to fail here instead of creating
    // them.
    auto nowhere = dir.path() / "no" / "such" / "folder.png";
    EXPECT_FALSE(app::window::savePng(p, nowhere));
    EXPECT_TRUE(log.contains("Screenshot \"" + nowhere.string() + "\" cannot be written"));
}

}  // namespace
