// The monkey: a whole game, as the program starts it, played by random taps on
// whatever buttons are shown and random driving, in every scene of the list in
// turn, for a bounded time per seed. Nothing may crash (the sanitizer build runs
// this too), and what the store holds must match what the transcript says was
// written. COACHLINE_MONKEY_SEEDS and COACHLINE_MONKEY_SECONDS (per scene) make
// the run longer: scripts/monkey.sh.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "app/session.h"
#include "engine/saved_store.h"
#include "engine/scene_manager.h"
#include "engine/widgets.h"
#include "shell/saved_keys.h"
#include "support/temp_folder.h"

using testing_support::TempFolder;

namespace {

// Unset and empty variables give the fallback. Text that is no number does not: atof turns it into
// 0, so a seed count of "many" would mean no seeds at all.
double envNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

std::vector<engine::Ref<engine::Button>> shownButtons() {
    std::vector<engine::Ref<engine::Button>> out;
    engine::SceneManager::forEachObject([&](engine::GameObject& o) {
        if (auto b = o.get<engine::Button>(); b && b->pressable()) out.push_back(b);
        return true;
    });
    return out;
}

// The last value the transcript's "store" lines gave each key ("int 5", "text x"; empty when deleted).
std::map<std::string, std::string> writesIn(const std::filesystem::path& transcriptFile) {
    std::map<std::string, std::string> last;
    std::ifstream in(transcriptFile);
    for (std::string line; std::getline(in, line);) {
        // The first space of the line must be the one before "store", so the word counts only as
        // the second on the line, not inside a later message. For "1.500 store TotalCash int 5",
        // at is 5, the key is "TotalCash" and the value "int 5".
        auto at = line.find(" store ");
        if (at == std::string::npos || line.find(' ') != at) continue;
        std::string rest = line.substr(at + 7);
        auto space = rest.find(' ');
        if (space == std::string::npos) continue;
        std::string key = rest.substr(0, space), what = rest.substr(space + 1);
        // A deleted key stays in the map with an empty value, which lets the test tell a deletion
        // from a write that was lost.
        last[key] = what == "deleted" ? "" : what;
    }
    return last;
}

// One generator supplies the steering, the chance of a tap and the choice of button, so adding or
// reordering a draw changes the whole run a seed stands for.
class Monkey {
  public:
    Monkey(std::uint64_t seed, double secondsPerScene) : random_(seed), secondsPerScene_(secondsPerScene) {}

    void play(engine::Engine& engine) {
        const int sceneCount = static_cast<int>(engine.scenes().buildList().size());
        for (int scene = 0; scene < sceneCount && !engine.quitRequested(); ++scene) {
            engine.scenes().loadNow(scene);
            playFor(engine, secondsPerScene_);
        }
    }

    int taps = 0;

  private:
    void playFor(engine::Engine& engine, double seconds) {
        constexpr double kFps = 30;
        const auto frames = static_cast<long long>(seconds * kFps);
        std::uniform_real_distribution<float> axis(-1, 1);
        std::uniform_int_distribution<int> percent(0, 99);
        for (long long f = 0; f < frames && !engine.quitRequested(); ++f) {
            // The axes hold for 15 frames, half a second at 30 frames a second; the default 1.5
            // seconds makes 45 frames, with new axes at frames 0, 15 and 30.
            if (f % 15 == 0) {
                engine.input().setAxis("Horizontal", axis(random_));
                engine.input().setAxis("Vertical", axis(random_));
            }
            if (percent(random_) < 8) {
                // Built again for each tap, as an earlier press or step may have changed what is
                // shown. An empty list is ruled out before the pick, because size() - 1 would wrap
                // round to a huge number.
                auto buttons = shownButtons();
                if (!buttons.empty()) {
                    std::uniform_int_distribution<size_t> pick(0, buttons.size() - 1);
                    if (auto& b = buttons[pick(random_)]) {
                        // Added before the press, so the tap comes ahead of whatever the press
                        // itself adds to the transcript, and the name is read before the press can
                        // change the scene.
                        engine.transcript().add("monkey", "tap \"" + b->object().name() + "\"");
                        b->press();
                        ++taps;
                    }
                }
            }
            engine.step(1.0 / kFps);
        }
    }

    std::mt19937_64 random_;
    double secondsPerScene_;
};

TEST(Monkey, RandomTapsAndDrivingInEverySceneCrashNothingAndTheStoreMatchesTheTranscript) {
    const int seeds = static_cast<int>(envNumber("COACHLINE_MONKEY_SEEDS", 2));
    const double seconds = envNumber("COACHLINE_MONKEY_SECONDS", 1.5);
    TempFolder config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempFolder data;
        app::Options options;
        options.headless = true;
        options.dataDir = data.path();
        options.seed = static_cast<std::uint64_t>(seed);
        int taps = 0;
        // Declared outside the block because the session must be gone before the transcript file
        // and the database are read back; only these results outlive it.
        std::vector<engine::StoredEntry> stored;
        {
            app::GameSession session(options);
            session.boot();
            Monkey monkey(static_cast<std::uint64_t>(seed), seconds);
            monkey.play(session.engine());
            taps = monkey.taps;
            // A tap on a quit button ends the seed early; the figure says how much was played.
            std::printf("monkey seed %d: %.1f s of game time, %d taps\n", seed,
                        session.engine().clock().time(), taps);
            session.engine().store().flush();
            stored = session.engine().store().entries();
        }
        EXPECT_GT(taps, 0) << "the monkey found buttons to tap";

        auto written = writesIn(data.path() / "transcript.log");
        // Each saved entry must equal the last write of its key, as in "int 5", and is then struck
        // off. What remains in the map was written but not saved, so its last line has to be a
        // deletion.
        for (const auto& entry : stored) {
            SCOPED_TRACE(entry.key);
            ASSERT_TRUE(written.count(entry.key)) << "a saved key the transcript never wrote";
            EXPECT_EQ(written[entry.key],
                      std::string(engine::storedTypeName(entry.type)) + " " + entry.valueText);
            written.erase(entry.key);
        }
        for (const auto& [key, value] : written)
            EXPECT_EQ(value, "") << key << " was written but is not saved";

        engine::SavedStore reopened(data.path() / "progress.db");
        EXPECT_GE(reopened.getInt(std::string(keys::kTotalCash)), 0) << "the balance never goes below 0";
        const std::vector<engine::StoredEntry> onDisk = reopened.entries();
        // Equal sizes are asserted first, since the loop below indexes both lists together.
        ASSERT_EQ(onDisk.size(), stored.size()) << "what was saved is on disk";
        for (size_t i = 0; i < onDisk.size(); ++i) {
            EXPECT_EQ(onDisk[i].key, stored[i].key);
            EXPECT_EQ(onDisk[i].valueText, stored[i].valueText) << onDisk[i].key;
        }
    }
}

}  // namespace
