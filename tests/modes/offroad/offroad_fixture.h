/*
 * Loads the shipped offroad scene for a test and drives it by stepping frames and delivering
 * events by hand. The level and vehicle travel through static selection values, which startLevel
 * sets before loading. The accessors then look up the live manager on each call and reach the
 * vehicle, sounds and camera through it, so they need a loaded level. Zones and knocks skip the
 * physics: the vehicle's components receive their trigger and collision callbacks directly.
 */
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
#include "engine/time.h"
#include "kit/vehicle_controller.h"
#include "menus/selection.h"
#include "modes/offroad/gamemanageroffroad.h"
#include "modes/offroad/offroad_levels.h"
#include "shell/scene_names.h"
#include "support/engine_fixture.h"

namespace testing_support {

// A free function, because the base class needs the options before any part of the fixture exists.
inline engine::EngineOptions withOffroadAssets() {
    engine::EngineOptions options;
    options.assetDir = COACHLINE_ASSET_DIR;
    return options;
}

// The offroad scene as the game ships it, on a device with plenty of memory
// and a network, with the route level and the vehicle picked before it loads.
class OffroadFixture : public EngineFixture {
  protected:
    OffroadFixture() : EngineFixture(withOffroadAssets()) {
        app::registerAllComponents();
        engine.scenes().loadBuildList(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" / "build.json");
        engine.device().overrideMemoryMB(8192);
        // These statics outlive the fixture, so they are reset here and again in the destructor to
        // keep one test's choice out of the next.
        LevelSelectionoffroad::LevelNo = 0;
        Vehicalselection::_index = 0;
    }
    ~OffroadFixture() override {
        LevelSelectionoffroad::LevelNo = 0;
        Vehicalselection::_index = 0;
    }

    void online(bool on) {
        engine.device().overrideReachability(on ? engine::Reachability::ViaLocalAreaNetwork
                                                : engine::Reachability::NotReachable);
    }

    // Loads the level (0-based) with a vehicle; the scene's start runs in the first frame.
    void startLevel(int level, int vehicle = 0) {
        LevelSelectionoffroad::LevelNo = level;
        Vehicalselection::_index = vehicle;
        ASSERT_TRUE(engine.scenes().loadNow(scenes::kGameplayOffroadMode));
        // Taken before the first frame, so that frame counts towards the time stepUntil measures.
        loadTime_ = engine.clock().time();
        stepFrames(1);
    }
    // Runs frames until the game clock reads `seconds` since the scene loaded.
    void stepUntil(double seconds) {
        const double target = loadTime_ + seconds;
        // Whole frames only, so the clock may pass the target by part of a frame. The 1e-9 keeps
        // rounding in the summed sixtieths from costing an extra frame, and the cap ends the loop
        // if the game clock stands still.
        for (int i = 0; i < 200000 && engine.clock().time() + 1e-9 < target; ++i) engine.step(1.0 / 60);
    }
    // Counts from the current time, so overshoot adds up over repeated calls; stepUntil stays tied
    // to the load.
    void stepFor(double seconds) {
        const double target = engine.clock().time() + seconds;
        for (int i = 0; i < 200000 && engine.clock().time() + 1e-9 < target; ++i) engine.step(1.0 / 60);
    }

    Gamemanageroffroad& m() {
        auto c = engine::SceneManager::findObjectOfType<Gamemanageroffroad>(true);
        EXPECT_TRUE(c);
        return *c;
    }
    engine::GameObject& vehicle() { return *m().vehicle(); }
    engine::Rigidbody& body() { return *m().vehicleBody(); }
    engine::Ref<engine::GameObject> vehicleChild(int index) { return vehicle().child(index); }
    bool wheelsOn() { return shown(vehicle().findChild(offroad::kWheelColliders)); }
    bool doorsOpen() { return vehicle().get<engine::Animator>()->getBool("open"); }
    // An empty reference counts as not shown, so expecting false also passes when the object does
    // not exist.
    bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    bool shown(const engine::Ref<engine::Text>& t) { return t && t->object().activeInHierarchy(); }
    bool playing(int sound) { return m().allsounds[sound]->isPlaying(); }
    bool drivingCameraOn() { return m().rcc_cam->get<engine::Camera>()->enabled(); }
    float volume() { return engine.audio().masterVolume(); }
    int cash() { return engine::Prefs::getInt("TotalCash", 0); }
    bool levelRecorded(int level) { return engine::Prefs::getInt("Level" + std::to_string(level), 0) == 1; }

    // A zone with that tag, made beside the level: the vehicle drives into it.
    engine::GameObject& enter(std::string_view tag) {
        engine::GameObject& zone = make(std::string(tag) + "zone");
        // Set before entering, since the handlers receive the zone itself.
        zone.setTag(std::string(tag));
        enter(zone);
        return zone;
    }
    void enter(engine::GameObject& zone) {
        for (auto& t : components()) engine::Lifecycle::triggerEnter(*t, zone);
    }
    void knock(std::string tag) {
        // The level's own object stands in as the thing hit, while the tag is given separately.
        engine::Collision hit{m().levels[m().level()], std::move(tag), 5, {}};
        for (auto& t : components()) engine::Lifecycle::collisionEnter(*t, hit);
    }

  private:
    // Copies the references first, so a handler that adds or removes components does not disturb
    // the loop calling it.
    std::vector<engine::Ref<engine::Component>> components() {
        std::vector<engine::Ref<engine::Component>> out;
        for (const auto& c : vehicle().components()) out.emplace_back(*c);
        return out;
    }
    double loadTime_ = 0;
};

}  // namespace testing_support
