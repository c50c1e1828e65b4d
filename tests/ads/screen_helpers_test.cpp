// The small components that make ads follow the screens: the panel banners,
// the timed scene change, the inert rewarded button and the test panel.

#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "ads/reward_ready_check.h"
#include "engine/elided_text.h"
#include "engine/scene_manager.h"

using testing_support::AdsFixture;

namespace {

class ScreenHelpersTest : public AdsFixture {
  protected:
    // The ads objects outlive the layouts each test loads, as they do in a run.
    ScreenHelpersTest() {
        // boot() comes first because the object found on the next line is dereferenced without a
        // check and so has to exist by then.
        boot();
        engine.scenes().markPersistent(*find("Plugins"));
    }
    // A panel carrying `component`.
    engine::GameObject& panel(const std::string& component) {
        engine::GameObject& p = make("Panel");
        // Hidden before the component is added, so the first show() in a test is also the first
        // time the component sits on an open panel.
        p.hide();
        p.addComponent(*engine::TypeRegistry::instance().find(component));
        return p;
    }
};

TEST_F(ScreenHelpersTest, EachPanelBannerShowsTheBottomLeftBannerWhileItsPanelIsOpen) {
    // The lookup is by exact name: "Settingads" and "SettingAds" differ only in case and are tried
    // as two separate components.
    for (const char* component : {"AddLoadingscript", "Rectangleads", "Settingads", "SettingAds"}) {
        SCOPED_TRACE(component);
        // The transcript starts empty for each component, so the counts of 2 further down belong
        // to this one alone.
        engine.transcript().clear();
        engine::GameObject& p = panel(component);
        for (int visit = 0; visit < 2; ++visit) {
            p.show();
            EXPECT_TRUE(mediation()._bannerShowing[2]);
            p.hide();
            EXPECT_FALSE(mediation()._bannerShowing[2]);
        }
        // Two visits give two "shown" and two "hidden" lines. A banner requested twice in one
        // visit would raise the count even though the showing flag looked right.
        EXPECT_EQ(traced(std::string("ads banner ") + engine::elided("banner-bottom-left") + " shown"), 2);
        EXPECT_EQ(traced(std::string("ads banner ") + engine::elided("banner-bottom-left") + " hidden"), 2);
        // The flags are read at every change.
        setFlag("Show_banner_bottom_left", "false");
        // The panel has already been open twice with the flag on, so a component that remembered
        // the first value would show the banner here.
        p.show();
        EXPECT_FALSE(mediation()._bannerShowing[2]);
        p.hide();
        // The fixture is shared by the whole loop; the next component would start with its banner
        // switched off if this were left at "false".
        setFlag("Show_banner_bottom_left", "true");
        p.destroy();
        // A frame passes after destroy(), so the next panel, which has the same name, is not made
        // in the frame that removes this one.
        stepFrames(1);
    }
}

TEST_F(ScreenHelpersTest, ARewardedButtonIsMadeInertAndBareEachTimeItIsShown) {
    loadLayout(R"({"objects": [{"name": "Panel", "active": false, "children": [
        {"name": "Watch", "components": [{"type": "Button"}, {"type": "RewardReadyCheck"}], "children": [
            {"name": "Label", "children": [{"name": "Icon", "active": false}]},
            {"name": "Badge"}]}]}]})");
    engine::Ref<engine::GameObject> panelObject = find("Panel");
    auto button = find("Watch")->get<engine::Button>();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        // Undoes what the previous visit did. Without this the second pass would succeed even if
        // the component acted only the first time it was shown. Icon is left alone, since it
        // starts inactive and is expected to stay so.
        button->interactable = true;
        find("Label")->show();
        find("Badge")->show();
        panelObject->show();
        EXPECT_FALSE(button->interactable);
        EXPECT_TRUE(find("Watch")->activeSelf()) << "the button itself stays";
        for (const char* part : {"Label", "Icon", "Badge"}) EXPECT_FALSE(find(part)->activeSelf()) << part;
        // The panel is open at this point, so the press is refused because of the button's own
        // state, not because its parent is hidden.
        EXPECT_FALSE(press("Watch"));
        panelObject->hide();
    }
    auto check = find("Watch")->get<RewardReadyCheck>();
    // The four are Watch, Label, Icon and Badge: the button itself comes first and the inactive
    // Icon counts too. Two visits have passed, so a list that was appended to at each show would
    // be longer than 4.
    ASSERT_EQ(check->heirarchy.size(), 4u);
    EXPECT_EQ(check->heirarchy[0]->name(), "Watch");

    // With no Button on the object the component has nothing to switch off; it must say so in the
    // log and carry on.
    loadLayout(R"({"objects": [{"name": "Lonely", "components": [{"type": "RewardReadyCheck"}]}]})");
    EXPECT_TRUE(
        log.contains("RewardReadyCheck on \"Lonely\": there is no rewarded button to make inert; skipped"));
}

TEST_F(ScreenHelpersTest, Add1callLeavesForPositionOneAfterFiveSecondsOfGameTime) {
    // Positions count from zero, so "Next" is position 1.
    engine.scenes().setBuildList({{"Intermediate", "unused.json"}, {"Next", "unused.json"}});
    loadLayout(R"({"objects": [{"name": "Leave", "components": [{"type": "Add1call"}]}]})", "Intermediate");
    stepSeconds(1);
    // Game time adds up as 1 s, then 0 s for the ten paused seconds, then 3.9 s, which makes 4.9
    // s. The last 0.2 s brings it to 5.1 s, so the change is pinned to within 0.1 s either side of
    // five. A timer on real time would have fired during the pause.
    engine.clock().setTimeScale(0);
    stepSeconds(10);
    EXPECT_FALSE(engine.scenes().hasPending());
    EXPECT_EQ(engine.scenes().active().name(), "Intermediate") << "a paused game waits";
    engine.clock().setTimeScale(1);
    stepSeconds(3.9);
    EXPECT_EQ(engine.scenes().active().name(), "Intermediate");
    log.clear();
    stepSeconds(0.2);
    EXPECT_EQ(engine.scenes().active().name(), "Next");
}

TEST_F(ScreenHelpersTest, TheTestPanelDrivesTheControllerAndRewardsWithItsLine) {
    loadLayout(R"({"objects": [{"name": "TestPanel", "components": [{"type": "Testingads"}]}]})");
    stepFrames(1);
    ASSERT_TRUE(call("Testingads", "ShowBanner_MAX", 1));
    EXPECT_TRUE(mediation()._bannerShowing[1]);
    ASSERT_TRUE(call("Testingads", "HideBanner_MAX", 1));
    EXPECT_FALSE(mediation()._bannerShowing[1]);
    ASSERT_TRUE(call("Testingads", "ShowRewarded_MAX"));
    watchToTheEnd();
    EXPECT_EQ(log.count("REWARDED"), 1);
    stepSeconds(1);
    setFlag("show_appopen_after_interstitial", "false");
    ASSERT_TRUE(call("Testingads", "ShowInterStitial_MAX"));
    EXPECT_EQ(traced("ads interstitial show requested"), 1);
    // The remaining methods must exist and accept the call yet leave no trace. Comparing the line
    // count before and after catches any transcript line, whatever its text.
    const int lines = static_cast<int>(engine.transcript().lines().size());
    for (const char* other : {"ShowInterStitial_Admob", "ShowRewarded_Admob", "DestroyBanner_Admob"})
        EXPECT_TRUE(call("Testingads", other));
    EXPECT_TRUE(call("Testingads", "ShowBanner_Admob", 0));
    EXPECT_EQ(static_cast<int>(engine.transcript().lines().size()), lines);
}

TEST_F(ScreenHelpersTest, TheComponentsWithoutBehaviourLoadFromALayout) {
    loadLayout(R"({"objects": [{"name": "Leftovers", "components": [
        {"type": "PannelAds"}, {"type": "MintegralRoas"}, {"type": "UnityAdsManager"}, {"type": "AdmobManager"},
        {"type": "GoogleMobileAdsConsentController", "Showform": true}, {"type": "AttPermissionRequest"},
        {"type": "GameAnalyticsInitializer"}]}]})");
    // The text after << is built only when the check fails, so front() is not reached when there
    // are no errors.
    EXPECT_EQ(errorCount(), 0) << log.texts(engine::LogLevel::Error).front();
    // One for each type in the layout; a type that was dropped on loading would make this smaller.
    EXPECT_EQ(find("Leftovers")->components().size(), 7u);
}

}  // namespace
