#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "ads/ads_fixture.h"
#include "ads/callads.h"
#include "app/components.h"
#include "engine/audio.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/widgets.h"
#include "menus/level_screens.h"
#include "menus/vehicalselection.h"
#include "menus/vehicalselectionoffroad.h"

namespace testing_support {

// The game's own scenes and components in a running engine with an empty
// store, with the ads objects of a run kept across scene loads the way the
// start-up scene keeps them, and shorthands for what the menu tests look at.
class MenusFixture : public AdsFixture {
  protected:
    // `adjust` changes the stand-ins' settings before the ads objects start.
    explicit MenusFixture(const std::function<void(platform::Settings&)>& adjust = {}) {
        if (adjust) {
            adjust(settings);
            restart();
        }
        app::registerAllComponents();
        engine.scenes().loadBuildList(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" / "build.json");
        engine.device().overrideReachability(engine::Reachability::ViaLocalAreaNetwork);
        engine.device().overrideMemoryMB(4096);
        resetSelection();
        bootAdsObjects();
    }
    ~MenusFixture() override { resetSelection(); }

    // The ads objects under a plug-in object, so that they outlive every scene the test opens.
    void bootAdsObjects() {
        nlohmann::json layout = nlohmann::json::parse(AdsLayout{}.text());
        layout["objects"][0]["components"] = nlohmann::json::array({{{"type", "PluginManager"}}});
        loadLayout(layout.dump(), "Ads");
        stepFrames(40);
        ASSERT_TRUE(callads::Instance());
        ASSERT_EQ(errorCount(), 0) << errors();
        engine.transcript().clear();
    }
    // Requests the stand-in SDK saw.
    int interstitials() { return traced("interstitial show requested"); }
    int rewardedAds() { return traced("rewarded show requested"); }

    // The selection fields outlive a test; each test starts from a fresh launch.
    static void resetSelection() {
        LevelSelectionoffroad::LevelNo = LevelSelectionDay::LevelNo = LevelSelectionParking::LevelNo = 0;
        LevelSelectionRacing::LevelNo = LevelSelection::LevelNo = 0;
        Vehicalselection::_index = Vehicalselectionoffroad::_index = 0;
    }

    // Loads the scene and runs its first frame, where its components start.
    void open(std::string_view scene) {
        ASSERT_TRUE(engine.scenes().loadNow(scene)) << scene;
        stepFrames(1);
    }
    const std::string& sceneName() { return engine.scenes().active().name(); }

    std::string textOf(std::string_view object) {
        auto o = find(object);
        auto t = o ? o->get<engine::Text>() : engine::Ref<engine::Text>();
        return t ? t->text : "(no text on \"" + std::string(object) + "\")";
    }
    bool shown(std::string_view object) {
        auto o = find(object);
        return o && o->activeInHierarchy();
    }
    bool interactable(std::string_view object) {
        auto o = find(object);
        auto b = o ? o->get<engine::Button>() : engine::Ref<engine::Button>();
        return b && b->interactable;
    }
    engine::Ref<engine::GameObject> childOf(std::string_view object, int index) {
        auto o = find(object);
        return o ? o->child(index) : engine::Ref<engine::GameObject>();
    }
    bool playing(std::string_view object) {
        auto o = find(object);
        auto s = o ? o->get<engine::AudioSource>() : engine::Ref<engine::AudioSource>();
        return s && s->isPlaying();
    }
    int balance() { return engine::Prefs::getInt("TotalCash"); }
    float masterVolume() { return engine.audio().masterVolume(); }
    std::string errors() const { return ::testing::PrintToString(log.texts(engine::LogLevel::Error)); }
};

}  // namespace testing_support
