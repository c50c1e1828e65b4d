#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/components.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/collision.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/widgets.h"
#include "kit/control_buttons.h"
#include "menus/selection.h"
#include "modes/day/game_manager2.h"
#include "modes/day/player2.h"
#include "shell/scene_names.h"
#include "support/engine_fixture.h"

namespace testing_support {

inline engine::EngineOptions withDayAssets() {
    engine::EngineOptions options;
    options.assetDir = COACHLINE_ASSET_DIR;
    return options;
}

// The day city scene as the game ships it, on a device with plenty of memory
// and a network, with the level and vehicle picked before it loads.
class DayFixture : public EngineFixture {
  protected:
    DayFixture() : EngineFixture(withDayAssets()) {
        app::registerAllComponents();
        engine.render().materials.load(std::filesystem::path(COACHLINE_ASSET_DIR) / "materials.json");
        engine.scenes().loadBuildList(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" / "build.json");
        engine.device().overrideMemoryMB(8192);
        online(true);
        LevelSelectionDay::LevelNo = 0;
        Vehicalselection::_index = 0;
    }
    ~DayFixture() override {
        LevelSelectionDay::LevelNo = 0;
        Vehicalselection::_index = 0;
        engine::Time::setTimeScale(1);
    }

    void online(bool on) {
        engine.device().overrideReachability(on ? engine::Reachability::ViaLocalAreaNetwork
                                                : engine::Reachability::NotReachable);
    }

    // Loads the level (0-based) with a vehicle and runs the scene's first frame.
    void startLevel(int level, int vehicle = 0) {
        LevelSelectionDay::LevelNo = level;
        Vehicalselection::_index = vehicle;
        ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayDay));
        stepFrames(1, kFps);
    }
    // Steps whole frames until `seconds` of game time have passed. Frames of
    // 1/64 s add up exactly, so that a call due after whole seconds comes on time.
    static constexpr double kFps = 64;
    void stepGame(double seconds) {
        const double target = engine.clock().time() + seconds;
        for (int i = 0; i < 400000 && engine.clock().time() + 1e-9 < target; ++i) engine.step(1.0 / kFps);
    }

    // Steps whole frames until the game clock reads `time`.
    void stepTo(double time) {
        for (int i = 0; i < 400000 && engine.clock().time() + 1e-9 < time; ++i) engine.step(1.0 / kFps);
    }

    GameManager2& controller() {
        auto c = engine::SceneManager::findObjectOfType<GameManager2>(true);
        EXPECT_TRUE(c);
        return *c;
    }
    engine::GameObject& bus() { return *controller().vehicle(); }
    engine::Rigidbody& body() { return *controller().vehicleBody(); }
    static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    bool shown(std::string_view name) {
        auto o = find(name);
        EXPECT_TRUE(o) << name;
        return shown(o);
    }
    engine::AudioSource& sound(int index) { return *controller().allsounds[index]; }
    bool playing(int index) { return sound(index).isPlaying(); }
    bool drivingCameraOn() { return controller().rcc_cam->get<engine::Camera>()->enabled(); }
    bool animatorOpen() { return bus().get<engine::Animator>()->getBool("open"); }
    float volume() { return engine.audio().masterVolume(); }
    int cash() { return engine::Prefs::getInt("TotalCash", 0); }
    int savedLevel(int level) { return engine::Prefs::getInt("LevelDay" + std::to_string(level), 0); }

    // The first shown zone with that tag, or a new zone of that tag where there is none.
    engine::Ref<engine::GameObject> zone(std::string_view tag) {
        for (auto& z : engine::SceneManager::findAllWithTag(tag))
            if (z->activeInHierarchy()) return z;
        engine::GameObject& made = make("zone " + std::string(tag));
        made.setTag(std::string(tag));
        return engine::Ref<engine::GameObject>(made);
    }
    // The vehicle drives into a zone: every component of the vehicle hears of it.
    engine::Ref<engine::GameObject> enterZone(std::string_view tag) {
        auto z = zone(tag);
        std::vector<engine::Ref<engine::Component>> targets;
        for (const auto& c : bus().components()) targets.emplace_back(*c);
        for (auto& t : targets)
            if (t) engine::Lifecycle::triggerEnter(*t, *z);
        return z;
    }
    void collide(const std::string& tag) {
        engine::Collision hit{controller().levels[0], tag, 5, {}};
        std::vector<engine::Ref<engine::Component>> targets;
        for (const auto& c : bus().components()) targets.emplace_back(*c);
        for (auto& t : targets)
            if (t) engine::Lifecycle::collisionEnter(*t, hit);
    }
    // The intro of the level plays out, plus a little.
    void finishIntro() {
        static constexpr double kIntroLength[] = {12, 9, 10, 10, 9, 10, 9, 10, 10, 10};
        stepGame(kIntroLength[LevelSelectionDay::LevelNo] + 0.1);
    }
};

}  // namespace testing_support
