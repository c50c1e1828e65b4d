#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/components.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/time.h"
#include "menus/selection.h"
#include "modes/classic/game_manager.h"
#include "shell/scene_names.h"
#include "support/engine_fixture.h"

namespace testing_support {

inline engine::EngineOptions withClassicAssets() {
    engine::EngineOptions options;
    options.assetDir = COACHLINE_ASSET_DIR;
    return options;
}

// The classic city scene as the game ships it, on a device with plenty of
// memory, with the level and bus picked before it loads. Every clip the
// scene's sources start is noted with the game time it started at.
class ClassicFixture : public EngineFixture {
  protected:
    ClassicFixture() : EngineFixture(withClassicAssets()) {
        app::registerAllComponents();
        engine.scenes().loadBuildList(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" / "build.json");
        engine.device().overrideMemoryMB(8192);
        LevelSelectionoffroad::LevelNo = 0;
        Vehicalselection::_index = 0;
        engine.audio().clipStarted.add(
            [this](const engine::AudioSource& source, const engine::AudioClip&, bool) {
                started_.push_back({source.object().name(), engine.clock().time() - loadTime_});
            });
    }
    ~ClassicFixture() override {
        engine.audio().clipStarted.clear();
        LevelSelectionoffroad::LevelNo = 0;
        Vehicalselection::_index = 0;
    }

    // Loads the level (0-based) with a bus and runs the scene's first frame.
    void startLevel(int level, int bus = 0) {
        LevelSelectionoffroad::LevelNo = level;
        Vehicalselection::_index = bus;
        ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayClassic));
        loadTime_ = engine.clock().time();
        started_.clear();
        stepFrames(1);
    }
    // Runs frames until the game clock reads `seconds` since the scene loaded.
    void stepUntil(double seconds) {
        const double target = loadTime_ + seconds;
        for (int i = 0; i < 200000 && engine.clock().time() + 1e-9 < target; ++i) engine.step(1.0 / 60);
    }
    void stepFor(double seconds) { stepUntil(sceneTime() + seconds); }
    double sceneTime() { return engine.clock().time() - loadTime_; }

    GameManager& manager() {
        auto c = engine::SceneManager::findObjectOfType<GameManager>(true);
        EXPECT_TRUE(c);
        return *c;
    }
    engine::GameObject& bus() { return *manager().bus(); }
    engine::Rigidbody& body() { return *manager().busBody(); }
    engine::Animator& doors() { return *bus().get<engine::Animator>(); }
    bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    bool busChildShown(int index) { return shown(bus().child(index)); }
    bool drivingCameraOn() { return manager().rcc_cam->get<engine::Camera>()->enabled(); }
    float volume() { return engine.audio().masterVolume(); }
    int cash() { return engine::Prefs::getInt("TotalCash", 0); }

    // The scene times at which a sound of the list started its clip.
    std::vector<double> startsOf(int sound) {
        std::vector<double> at;
        const std::string name = "allsounds" + std::to_string(sound);
        for (const auto& s : started_)
            if (s.source == name) at.push_back(s.at);
        return at;
    }

    // The first shown zone with that tag.
    engine::Ref<engine::GameObject> zone(std::string_view tag) {
        for (auto& z : engine::SceneManager::findAllWithTag(tag))
            if (z->activeInHierarchy()) return z;
        return {};
    }
    // The bus drives into a zone: every component of the bus hears of it.
    void enterZone(std::string_view tag) {
        auto z = zone(tag);
        ASSERT_TRUE(z) << "no shown zone tagged " << tag;
        enterZone(*z);
    }
    void enterZone(engine::GameObject& z) {
        std::vector<engine::Ref<engine::Component>> targets;
        for (const auto& c : bus().components()) targets.emplace_back(*c);
        for (auto& t : targets)
            if (t) engine::Lifecycle::triggerEnter(*t, z);
    }

  private:
    struct Started {
        std::string source;
        double at;
    };
    std::vector<Started> started_;
    double loadTime_ = 0;
};

}  // namespace testing_support
