/*
 * Loads the real race scene for a test and supplies the events of a race: zones entered by the
 * player's vehicle, finish line crossings and the passing of time. startLevel() comes first,
 * because the manager, vehicle, finish line and opponents are all looked up in the loaded scene. A
 * test can then sit out the intro with skipIntro(), or step by seconds or up to a condition. The
 * chosen level and vehicle are statics that outlive a test, so they are reset on both sides of it.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/components.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/prefs.h"
#include "engine/rigidbody.h"
#include "engine/time.h"
#include "kit/ai_driver.h"
#include "menus/selection.h"
#include "modes/race/game_manager_race.h"
#include "modes/race/race_finish.h"
#include "modes/race/race_levels.h"
#include "shell/scene_names.h"
#include "support/engine_fixture.h"

namespace testing_support {

inline engine::EngineOptions withRaceAssets() {
    engine::EngineOptions options;
    options.assetDir = COACHLINE_ASSET_DIR;
    return options;
}

// The race scene as the game ships it, with the level and vehicle picked
// before it loads.
class RaceFixture : public EngineFixture {
  protected:
    RaceFixture() : EngineFixture(withRaceAssets()) {
        app::registerAllComponents();
        engine.scenes().loadBuildList(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" / "build.json");
        // More than the memory limits the tests try; a test for a smaller device overrides it
        // before or after starting the level.
        engine.device().overrideMemoryMB(8192);
        LevelSelectionRacing::LevelNo = 0;
        Vehicalselection::_index = 0;
    }
    ~RaceFixture() override {
        LevelSelectionRacing::LevelNo = 0;
        Vehicalselection::_index = 0;
    }

    void startLevel(int level, int vehicle = 0) {
        LevelSelectionRacing::LevelNo = level;
        Vehicalselection::_index = vehicle;
        ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayRace));
        stepFrames(1);
    }
    void stepSeconds(double seconds) {
        const double target = engine.clock().time() + seconds;
        // The 1e-9 keeps a rounding error from costing an extra frame, and the cap ends the loop
        // when paused game time never reaches the target.
        for (int i = 0; i < 200000 && engine.clock().time() + 1e-9 < target; ++i) engine.step(1.0 / 60);
    }
    // Steps frame by frame until `done`, for at most that much game time;
    // true when it came.
    bool stepUntil(const std::function<bool()>& done, double maxSeconds) {
        const double limit = engine.clock().time() + maxSeconds;
        // The condition is tested before the first step, so one that already holds costs no time.
        // The limit is in game time and does not run out while the game is paused.
        while (!done()) {
            if (engine.clock().time() > limit) return false;
            engine.step(1.0 / 60);
        }
        return true;
    }
    // From the scene's start to just past the start countdown.
    void skipIntro() {
        // Levels outside the table have no plan and cannot be used here.
        auto plan = race::levelPlan(LevelSelectionRacing::LevelNo);
        ASSERT_TRUE(plan);
        // Sits out the full intro and overlay without pressing the skip button: 22 + 5 + 0.05 s on
        // level 0.
        stepSeconds(plan->introSeconds + plan->overlaySeconds + 0.05);
    }

    GameManagerRace& manager() {
        auto c = engine::SceneManager::findObjectOfType<GameManagerRace>(true);
        EXPECT_TRUE(c);
        return *c;
    }
    engine::GameObject& vehicle() { return *manager().vehicle(); }
    bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    bool effectShown(int child) { return shown(vehicle().child(child)); }
    bool drivingCameraOn() { return manager().rcc_cam->get<engine::Camera>()->enabled(); }
    bool playing(int sound) { return manager().allsounds[sound]->isPlaying(); }
    float drag(engine::GameObject& o) { return o.get<engine::Rigidbody>()->drag; }
    int cash() { return engine::Prefs::getInt("TotalCash", 0); }
    bool levelRecorded(int level) {
        return engine::Prefs::getInt("LevelRacing" + std::to_string(level), 0) == 1;
    }

    // A zone of that tag in the level's scene, entered by the player's vehicle.
    engine::GameObject& makeZone(const std::string& tag) {
        // Created but not entered, so a test can enter the same zone more than once or later on.
        // The object is named after its tag, "checkpoint2zone" for example.
        engine::GameObject& zone = make(tag + "zone");
        zone.setTag(tag);
        return zone;
    }
    void enter(engine::GameObject& zone) {
        // Collected before the calls, because a handler may add or remove components; references
        // that have become empty are skipped.
        std::vector<engine::Ref<engine::Component>> targets;
        for (const auto& c : vehicle().components()) targets.emplace_back(*c);
        for (auto& t : targets)
            if (t) engine::Lifecycle::triggerEnter(*t, zone);
    }
    engine::GameObject& enterNewZone(const std::string& tag) {
        engine::GameObject& zone = makeZone(tag);
        enter(zone);
        return zone;
    }

    // The shown level's finish line, crossed by a vehicle.
    engine::Ref<RaceFinish> finishLine() {
        // Inactive objects are left out, so the finish lines of hidden levels are not found. The
        // result is empty when none is shown.
        for (auto& finish : engine::SceneManager::findObjectsOfType<RaceFinish>(false)) return finish;
        return {};
    }
    void cross(engine::GameObject& bus) {
        auto finish = finishLine();
        ASSERT_TRUE(finish) << "no finish line is shown";
        // Here the finish line is told about the bus, the reverse of enter(), where the vehicle's
        // components are told about the zone. Any bus will do, the player's or an opponent's.
        engine::Lifecycle::triggerEnter(*finish, bus);
    }
    // Counts within the level's own opponents and translates that to a position in enemybus. The
    // level must have a plan with more than that many opponents; a time trial has none.
    engine::GameObject& opponent(int k) {
        int L = LevelSelectionRacing::LevelNo;
        return *manager().enemybus[race::levelPlan(L)->opponents[static_cast<size_t>(k)]];
    }
};

}  // namespace testing_support
