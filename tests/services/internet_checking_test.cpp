/*
 * Drives the connectivity checker through a small layout with one hidden panel and two buttons,
 * overriding the device's reachability so that the host's own network plays no part. The fixture
 * goes online before it loads the layout, so a test starts from an unpaused game. From there a
 * test flips reachability, steps a frame for the component to notice, and reads back the panel,
 * the clock's time scale and the log.
 */
#include <gtest/gtest.h>

#include "platform/url_opener.h"
#include "services/internet_checking.h"
#include "support/device_services_fixture.h"

namespace {

const char* kLayout = R"({"objects": [
    {"name": "InternetChecking", "components": [{"type": "InternetChecking", "InternetPanel": "InternetPanel"}],
     "children": [{"name": "InternetPanel", "active": false, "rect": {"size": [1920, 1080]}, "children": [
       {"name": "RetryConnection", "rect": {"size": [420, 110]}, "components": [{"type": "Button",
         "onClick": [{"call": "InternetChecking.RetryConnection", "target": "InternetChecking"}]}]},
       {"name": "TurnOnData", "rect": {"size": [420, 110]}, "components": [{"type": "Button",
         "onClick": [{"call": "InternetChecking.TurnOnData", "target": "InternetChecking"}]}]}]}]}]})";

class InternetCheckingTest : public testing_support::DeviceServicesFixture {
  protected:
    InternetCheckingTest() {
        online(true);
        loadLayout(kLayout);
        stepFrames(1);
    }
    void online(bool on) {
        engine.device().overrideReachability(on ? engine::Reachability::ViaCarrierData
                                                : engine::Reachability::NotReachable);
    }
    bool panelShown() { return find("InternetPanel")->activeSelf(); }
    double timeScale() { return engine.clock().timeScale(); }
};

TEST_F(InternetCheckingTest, LosingTheNetworkPausesBehindThePanelAndItsReturnGivesBackThePreviousTimeScale) {
    // Zero and 2.0 tell a true restore from a plain reset to 1: a game that was already paused
    // when the network went must still be paused when it returns.
    for (double before : {1.0, 0.0, 2.0}) {
        SCOPED_TRACE(before);
        engine.clock().setTimeScale(before);
        stepFrames(1);
        EXPECT_FALSE(panelShown());
        online(false);
        stepFrames(1);
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(timeScale(), 0);
        const double frozenAt = engine.clock().time();
        stepSeconds(2);
        EXPECT_EQ(engine.clock().time(), frozenAt) << "the game stands still while offline";
        online(true);
        stepFrames(1);
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(timeScale(), before);
    }
}

TEST_F(InternetCheckingTest, RetryWhileStillOfflineLetsTheGameRunOneFrameAtMost) {
    online(false);
    stepFrames(1);
    ASSERT_TRUE(panelShown());
    const double frozenAt = engine.clock().time();
    ASSERT_TRUE(press("RetryConnection"));
    // Checked before a frame is stepped, because the retry sets the scale to 1 at once and the
    // next frame takes it back to 0.
    EXPECT_EQ(timeScale(), 1);
    stepFrames(1);
    EXPECT_EQ(timeScale(), 0) << "the next frame pauses the game again";
    EXPECT_TRUE(panelShown());
    // The frame that noticed the missing network still advanced the clock by its 1/60 s; the five
    // frames after it add nothing.
    EXPECT_NEAR(engine.clock().time() - frozenAt, 1.0 / 60, 1e-9);
    stepFrames(5);
    EXPECT_NEAR(engine.clock().time() - frozenAt, 1.0 / 60, 1e-9);

    online(true);
    stepFrames(1);
    EXPECT_EQ(timeScale(), 1) << "the time scale saved again on the second pause was the restored one";
}

TEST_F(InternetCheckingTest, TheWifiButtonAsksForTheSettingsScreenAndAFailureIsLogged) {
    platform::UrlOpener::setLaunching(false);
    online(false);
    stepFrames(1);
    ASSERT_TRUE(press("TurnOnData"));
    EXPECT_EQ(devices().wifiSettings().requests(), 1);
    EXPECT_TRUE(engine.transcript().contains("intent start activity android.settings.WIFI_SETTINGS"));
    EXPECT_FALSE(log.containsSubstring("Error opening Wi-Fi settings"));

    // Set before start(), so that the failure applies to the next press. The network is still
    // gone, so the panel and its button remain usable.
    settings.wifiSettings.openError = "No Activity found to handle Intent";
    start();
    ASSERT_TRUE(press("TurnOnData"));
    EXPECT_TRUE(log.contains("Error opening Wi-Fi settings: No Activity found to handle Intent"));
    EXPECT_TRUE(panelShown());
}

TEST_F(InternetCheckingTest, OneCheckerBlocksEveryLaterScreen) {
    ASSERT_TRUE(InternetChecking::instance);
    loadLayout(kLayout, "Next");  // a screen that carries one too
    stepFrames(1);
    // The persistent scene keeps the first checker across the load, and the second layout's own
    // copy has to be gone after one frame.
    EXPECT_EQ(engine::SceneManager::findObjectsOfType<InternetChecking>(true).size(), 1u);
    EXPECT_EQ(InternetChecking::instance->object().scene(), &engine.scenes().persistent());
    online(false);
    stepFrames(1);
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
