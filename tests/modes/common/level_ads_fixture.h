#pragma once

// A driving level with the ads objects the game's start-up leaves alive: the
// real scenes and materials, a phone with memory to spare on a network, and
// the start-up's plugins kept across loads.

#include <filesystem>
#include <string>

#include "ads/ads_fixture.h"
#include "app/components.h"

namespace testing_support {

class LevelAdsFixture : public AdsFixture {
  protected:
    static constexpr const char* kLevelFlags[] = {"level_restart_inter", "level_pause_inter",
                                                  "gameplay_inter",      "level_complete_inter",
                                                  "level_fail_inter",    "level_next_inter"};

    LevelAdsFixture() {
        app::registerAllComponents();
        engine.render().materials.load(std::filesystem::path(COACHLINE_ASSET_DIR) / "materials.json");
        engine.scenes().loadBuildList(std::filesystem::path(COACHLINE_ASSET_DIR) / "scenes" / "build.json");
        engine.device().overrideMemoryMB(8192);
        engine.device().overrideReachability(engine::Reachability::ViaLocalAreaNetwork);
        boot();
        engine.scenes().markPersistent(*find("Plugins"));
        setFlag("show_appopen_after_interstitial", "false");
    }

    bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    // Only this level flag on (or none), the kill switch off.
    void onlyFlag(const char* flag) {
        for (const char* f : kLevelFlags) setFlag(f, flag && std::string(f) == flag ? "true" : "false");
    }
    int interstitials() { return traced("ads interstitial show requested"); }
    int rewardeds() { return traced("ads rewarded show requested"); }
};

}  // namespace testing_support
