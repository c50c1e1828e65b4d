#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/components.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/collision.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/time.h"
#include "kit/vehicle_controller.h"
#include "menus/selection.h"
#include "modes/route/gameplay_controller.h"
#include "modes/route/playeroffroadnew.h"
#include "shell/scene_names.h"
#include "support/engine_fixture.h"

namespace testing_support {

inline engine::EngineOptions withRouteAssets() {
    engine::EngineOptions options;
    options.assetDir = COACHLINE_ASSET_DIR;
    return options;
}

// The route driving scene as the game ships it, on a device with plenty of
// memory and a network, with the level and bus picked before it loads.
class RouteFixture : public EngineFixture {
  protected:
    RouteFixture() : EngineFixture(withRouteAssets()) {
        app::registerAllComponents();
        engine.scenes().loadBuildList(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" / "build.json");
        engine.device().overrideMemoryMB(8192);
        online(true);
        LevelSelectionoffroad::LevelNo = 0;
        Vehicalselection::_index = 0;
    }
    ~RouteFixture() override {
        LevelSelectionoffroad::LevelNo = 0;
        Vehicalselection::_index = 0;
    }

    void online(bool on) {
        engine.device().overrideReachability(on ? engine::Reachability::ViaLocalAreaNetwork
                                                : engine::Reachability::NotReachable);
    }

    // Loads the level (0-based) with a bus and runs the scene's first frame.
    void startLevel(int level, int bus = 0) {
        LevelSelectionoffroad::LevelNo = level;
        Vehicalselection::_index = bus;
        ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayOffroad));
        loadTime_ = engine.clock().time();
        stepFrames(1);
    }

    // Runs frames until the game clock reads `seconds` since the scene loaded.
    void stepUntil(double seconds) {
        const double target = loadedAt() + seconds;
        for (int i = 0; i < 200000 && engine.clock().time() + 1e-9 < target; ++i) engine.step(1.0 / 60);
    }
    double loadedAt() const { return loadTime_; }
    double sceneTime() { return engine.clock().time() - loadTime_; }

    // The end of the level's intro, plus a little.
    void finishIntro() {
        static constexpr double kIntroLength[] = {23, 30, 22.5, 57, 21, 13};
        stepUntil(kIntroLength[LevelSelectionoffroad::LevelNo] + 0.1);
    }

    GameplayController& controller() {
        auto c = engine::SceneManager::findObjectOfType<GameplayController>(true);
        EXPECT_TRUE(c);
        return *c;
    }
    engine::GameObject& bus() { return *controller().bus(); }
    engine::Rigidbody& body() { return *controller().busBody(); }
    bool shown(std::string_view name) {
        auto o = find(name);
        EXPECT_TRUE(o) << name;
        return o && o->activeInHierarchy();
    }
    bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    engine::AudioSource& sound(int index) { return *controller().allsounds[index]; }
    bool drivingCameraOn() { return controller().rcc_cam->get<engine::Camera>()->enabled(); }
    float volume() { return engine.audio().masterVolume(); }
    int cash() { return engine::Prefs::getInt("TotalCash", 0); }

    // The first shown zone with that tag in the current level.
    engine::Ref<engine::GameObject> zone(std::string_view tag) {
        for (auto& z : engine::SceneManager::findAllWithTag(tag))
            if (z->activeInHierarchy() && z != controller().bus()) return z;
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
    void collide() {
        engine::Collision hit{controller().levels[0], "Untagged", 5, {}};
        std::vector<engine::Ref<engine::Component>> targets;
        for (const auto& c : bus().components()) targets.emplace_back(*c);
        for (auto& t : targets)
            if (t) engine::Lifecycle::collisionEnter(*t, hit);
    }

  private:
    double loadTime_ = 0;  // the game clock when the scene came in
};

}  // namespace testing_support
