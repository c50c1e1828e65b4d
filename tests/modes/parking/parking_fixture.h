/*
 * Loads the real parking scene for a test and gives it short ways to look at and drive the result.
 * A test calls startLevel() first, since the manager and vehicle are looked up in the loaded scene
 * on each call; it then steps game time or calls park() and reads objects, saved cash and level
 * records. The level and vehicle choice is held in statics shared by the whole test program, so it
 * is reset before and after each test.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/components.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/time.h"
#include "menus/selection.h"
#include "modes/parking/game_manager_parking.h"
#include "shell/scene_names.h"
#include "support/engine_fixture.h"

namespace testing_support {

inline engine::EngineOptions withParkingAssets() {
    engine::EngineOptions options;
    options.assetDir = COACHLINE_ASSET_DIR;
    return options;
}

// The parking scene as the game ships it, with the level and vehicle picked
// before it loads.
class ParkingFixture : public EngineFixture {
  protected:
    ParkingFixture() : EngineFixture(withParkingAssets()) {
        app::registerAllComponents();
        engine.scenes().loadBuildList(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" / "build.json");
        // Well above the memory limits the tests try, so a test that sets nothing gets the full
        // graphics.
        engine.device().overrideMemoryMB(8192);
        LevelSelectionParking::LevelNo = 0;
        Vehicalselection::_index = 0;
    }
    ~ParkingFixture() override {
        LevelSelectionParking::LevelNo = 0;
        Vehicalselection::_index = 0;
    }

    void startLevel(int level, int vehicle = 0) {
        LevelSelectionParking::LevelNo = level;
        Vehicalselection::_index = vehicle;
        ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayParking));
        stepFrames(1);
    }
    void stepSeconds(double seconds) {
        const double target = engine.clock().time() + seconds;
        // The 1e-9 keeps a rounding error from adding a frame. The cap ends the loop if the clock
        // stands still, as it does while the game is paused.
        for (int i = 0; i < 200000 && engine.clock().time() + 1e-9 < target; ++i) engine.step(1.0 / 60);
    }

    GameManagerParking& manager() {
        auto c = engine::SceneManager::findObjectOfType<GameManagerParking>(true);
        EXPECT_TRUE(c);
        return *c;
    }
    engine::GameObject& vehicle() { return *manager().vehicle(); }
    // An empty reference counts as not shown.
    bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    int cash() { return engine::Prefs::getInt("TotalCash", 0); }
    bool levelRecorded(int level) {
        return engine::Prefs::getInt("LevelParking" + std::to_string(level), 0) == 1;
    }

    // The vehicle drives into the shown bay zone of the level.
    void park() {
        engine::Ref<engine::GameObject> bay;
        for (auto& z : engine::SceneManager::findAllWithTag("complete"))
            if (z->activeInHierarchy()) bay = z;
        ASSERT_TRUE(bay) << "no shown parking bay";
        // References are collected first, because a handler may change the vehicle's components
        // while they are being told; one that has gone by its turn is skipped.
        std::vector<engine::Ref<engine::Component>> targets;
        for (const auto& c : vehicle().components()) targets.emplace_back(*c);
        for (auto& t : targets)
            if (t) engine::Lifecycle::triggerEnter(*t, *bay);
    }
};

}  // namespace testing_support
